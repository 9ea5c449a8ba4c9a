// Text between what people type and read (UTF-8) and what the log holds: bytes in the
// platform's 8-bit character set, the ANSI code page on Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace logpellmark {

// UTF-8 text in the log's character set; a character the code page lacks becomes "?". Outside
// Windows the bytes as they are.
std::string LogBytesOfUtf8(std::string_view text);
// Bytes in the log's character set as UTF-8. Outside Windows the bytes as they are.
std::string Utf8OfLogBytes(std::string_view bytes);
// The UTF-8 spelling of a path, with the platform's own separators as the path holds them.
std::string Utf8OfPath(const std::filesystem::path& path);
// The path that UTF-8 text spells, whatever the code page (text between the engine and its
// callers is UTF-8; only the log's own bytes are in the code page); on Windows with its own
// separator "\". The way back is Utf8OfPath.
std::filesystem::path PathOfUtf8(std::string_view text);

#ifdef _WIN32
// Conversions through Windows' own converters, in the code page given (CP_UTF8, CP_ACP).
std::wstring WideOfBytes(std::string_view bytes, unsigned codePage);
std::string BytesOfWide(std::wstring_view wide, unsigned codePage);
#endif

}  // namespace logpellmark
