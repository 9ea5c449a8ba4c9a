// The logs named on the command line, with wildcards expanded where no shell does it.
#pragma once

#include <string>
#include <vector>

namespace logpellmark {

// The LOG arguments as files to read, in order. On Windows, whose shells pass "*" and "?" on
// as they are, each argument whose last part holds one is replaced by the files it matches,
// sorted by name (an argument that matches nothing stays, so that opening it names it).
// Elsewhere the arguments as they are.
std::vector<std::string> ExpandLogArguments(const std::vector<std::string>& arguments);

}  // namespace logpellmark
