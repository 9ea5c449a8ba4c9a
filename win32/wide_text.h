// Texts cross into Windows' own calls here: the form speaks UTF-8, the W calls UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark::win32 {

// The UTF-16 form of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::wstring WideOfUtf8(std::string_view text);
// The UTF-8 form of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8OfWide(std::wstring_view text);
// The text with each carriage return not followed by a line feed made CR LF, the line break a
// message box draws.
std::wstring WithCrLf(std::wstring_view text);

}  // namespace logpellmark::win32
