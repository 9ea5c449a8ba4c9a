// Upper-casing a search: the window keeps its search box so, and the companion does the same
// to -s and -x, so that one search finds the same stations in both.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// The upper-case form of UTF-8 text: ASCII and the letters of the Latin-1 range and of the
// Windows code page (é to É, ß stays), the letters a call sign or a file name here may hold.
std::string UpperCaseText(std::string_view text);

}  // namespace logpellmark
