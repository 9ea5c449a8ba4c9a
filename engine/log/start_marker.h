// The line an extract begins with: the first copied record's 16-character time stamp, the byte
// 0xFE and "start". It also tells an earlier extract from any other file.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// The start marker for an extract whose first record has `header` (line end left out).
std::string StartMarkerOf(std::string_view header);

// Whether a file beginning with `head` is an extract: 16 characters of a line, then 0xFE and
// "start".
bool BeginsWithStartMarker(std::string_view head) noexcept;

}  // namespace logpellmark
