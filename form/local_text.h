// Crossing between the window's text (UTF-8) and the engine's bytes, which are the log's: the
// platform's 8-bit character set, the ANSI code page on Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace logpellmark {

// The text in the engine's 8-bit character set; a character it lacks becomes "?".
std::string EngineBytesOfText(std::string_view text);
// Bytes in the engine's character set as text.
std::string TextOfEngineBytes(std::string_view bytes);
// A path as the window shows it, with the platform's own separators.
std::string TextOfPath(const std::filesystem::path& path);
// The upper-case form of the text: ASCII and the letters of the Latin-1 range and of the
// Windows code page (é to É, ß stays), the letters a call sign or a file name here may hold.
std::string UpperCaseText(std::string_view text);

}  // namespace logpellmark
