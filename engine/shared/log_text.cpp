// UTF-8, the log's code page and paths, through the system's own converters on Windows.
#include "log_text.h"

#ifdef _WIN32
#include "windows_api.h"
#endif

namespace logpellmark {

#ifdef _WIN32

std::wstring WideOfBytes(std::string_view bytes, unsigned codePage) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string BytesOfWide(std::wstring_view wide, unsigned codePage) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string LogBytesOfUtf8(std::string_view text) {
    return BytesOfWide(WideOfBytes(text, CP_UTF8), CP_ACP);
}

std::string Utf8OfLogBytes(std::string_view bytes) {
    return BytesOfWide(WideOfBytes(bytes, CP_ACP), CP_UTF8);
}

#else

// Here the log's bytes are taken as the locale's, which is UTF-8 on every desktop.
std::string LogBytesOfUtf8(std::string_view text) { return std::string(text); }
std::string Utf8OfLogBytes(std::string_view bytes) { return std::string(bytes); }

#endif

std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32
std::filesystem::path PathOfUtf8(std::string_view text) {
    // Windows reads "/" as "\", but wine takes a name that begins with "/" for a path of its
    // host: with Windows' own separator "/logs/day.txt" is the current drive's root on both.
    std::filesystem::path path(std::u8string(text.begin(), text.end()));
    return path.make_preferred();
}
#else
// A name here is bytes, whatever they spell: taken and given back unchanged.
std::filesystem::path PathOfUtf8(std::string_view text) { return std::filesystem::path(text); }
#endif

}  // namespace logpellmark
