// Log bytes made into text any output format can hold (valid UTF-8 without control characters),
// and how many characters they show as.
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// Appends the log's bytes to `out` as UTF-8 (through Utf8OfLogBytes). Bytes that even then do
// not form valid UTF-8 are read one at a time as Windows-1252 (Latin-1 with its extra
// characters), and control characters other than tab (C0, DEL, C1) as well as U+FFFE and U+FFFF
// are left out: what comes out fits a CSV row and an XML 1.0 document. Never fails.
void AppendOutputText(std::string& out, std::string_view logBytes);

// The characters the log's bytes show as, where UTF-8 text is shown (a terminal, a table): each
// well-formed sequence of Utf8OfLogBytes one, and each byte of any other one. Never fails.
std::size_t ShownCharacters(std::string_view logBytes);

}  // namespace logpellmark
