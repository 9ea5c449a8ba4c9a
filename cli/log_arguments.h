// The logs named on the command line, with wildcards expanded where no shell does it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace logpellmark {

// The LOG arguments as files to read, in order. On Windows, whose shells pass "*" and "?" on
// as they are, each argument whose last part holds one is replaced by the files it matches,
// sorted by name (an argument that matches nothing stays, so that opening it names it).
// Elsewhere the arguments as they are.
std::vector<std::string> ExpandLogArguments(const std::vector<std::string>& arguments);

// The logs of `logs` (files) that begin before the log given just before them ends, by their
// first and last header times: read in the order given, a station's track runs back in time
// there (a shell's "Jul9 Jul10" sorts July 10 first). Each as its index; the log before it is
// the one at index - 1.
std::vector<std::size_t> LogsBeginningEarly(const std::vector<std::string>& logs);

}  // namespace logpellmark
