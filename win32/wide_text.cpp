// UTF-8 to UTF-16 and back through the system's own converters.
#include "wide_text.h"

#include <windows.h>

#include "log_text.h"

namespace logpellmark::win32 {

std::wstring WideOfUtf8(std::string_view text)
{
    return WideOfBytes(text, CP_UTF8);
}

std::string Utf8OfWide(std::wstring_view text)
{
    return BytesOfWide(text, CP_UTF8);
}

// "a\rb" becomes "a\r\nb", while an existing CR LF or a lone line feed stays as it is.
std::wstring WithCrLf(std::wstring_view text)
{
    std::wstring lines;
    lines.reserve(text.size() + 4);
    for (std::size_t at = 0; at < text.size(); ++at) {
        lines += text[at];
        // The end is tested first, so a carriage return in last place gets its line feed without
        // reading past the text.
        if (text[at] == L'\r' && (at + 1 == text.size() || text[at + 1] != L'\n'))
            lines += L'\n';
    }
    return lines;
}

}  // namespace logpellmark::win32
