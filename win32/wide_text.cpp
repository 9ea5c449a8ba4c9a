// UTF-8 to UTF-16 and back through the system's own converters.
#include "wide_text.h"

#include <windows.h>

namespace logpellmark::win32 {

std::wstring WideOfUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8OfWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring WithCrLf(std::wstring_view text)
{
    std::wstring lines;
    lines.reserve(text.size() + 4);
    for (std::size_t at = 0; at < text.size(); ++at) {
        lines += text[at];
        if (text[at] == L'\r' && (at + 1 == text.size() || text[at + 1] != L'\n'))
            lines += L'\n';
    }
    return lines;
}

}  // namespace logpellmark::win32
