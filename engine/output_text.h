// Log bytes made into text any output format can hold: valid UTF-8 without control characters.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// Appends the log's bytes to `out` as UTF-8 (through Utf8OfLogBytes). Bytes that even then do
// not form valid UTF-8 are read one at a time as Windows-1252 (Latin-1 with its extra
// characters), and control characters other than tab (C0, DEL, C1) as well as U+FFFE and U+FFFF
// are left out: what comes out fits a CSV row and an XML 1.0 document. Never fails.
void AppendOutputText(std::string& out, std::string_view logBytes);

}  // namespace logpellmark
