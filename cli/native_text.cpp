// Arguments, paths and the search string in the encodings each side expects.
#include "native_text.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>
#endif

namespace logpellmark {

#ifdef _WIN32
namespace {

std::string Narrowed(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                        size, nullptr, nullptr);
    return text;
}

std::wstring Widened(const std::string& text, UINT codePage) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
    return wide;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(Narrowed(wide[i], CP_UTF8));
    }
    LocalFree(wide);
    return arguments;
}

std::string LogCodePageOfUtf8(const std::string& text) {
    return Narrowed(Widened(text, CP_UTF8), CP_ACP);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string LogCodePageOfUtf8(const std::string& text) { return text; }

#endif

#ifdef _WIN32
std::filesystem::path PathOfUtf8(const std::string& name) {
    // Windows reads "/" as "\", but wine takes a name that begins with "/" for a path of its
    // host: with Windows' own separator "/logs/day.txt" is the current drive's root on both.
    std::filesystem::path path(std::u8string(name.begin(), name.end()));
    return path.make_preferred();
}

std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
#else
// A name here is bytes, whatever they spell: taken and given back unchanged.
std::filesystem::path PathOfUtf8(const std::string& name) { return name; }

std::string Utf8OfPath(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace logpellmark
