// Messages on standard error (and the table of --stats on standard output). The companion's own words and paths are UTF-8; lines of the log
// are in its 8-bit code page. A Windows console is given each as its own characters; a file,
// a pipe or a POSIX terminal gets the bytes.
#pragma once

#include <optional>
#include <string_view>

namespace logpellmark {

enum class TextFrom { Companion, Log };

void WriteError(std::string_view text, TextFrom from = TextFrom::Companion);
void WriteOutput(std::string_view text, TextFrom from = TextFrom::Companion);

// Whether standard error shows in a terminal (or a Windows console).
bool ErrorIsTerminal();

// The width in columns of the terminal standard error shows in, read anew at every call so
// that a resized window is followed; none when it cannot be told.
std::optional<int> ErrorTerminalWidth();

}  // namespace logpellmark
