// The program's arguments as UTF-8 on every platform.
#pragma once

#include <string>
#include <vector>

namespace logpellmark {

// The program's arguments after its name, in UTF-8. On Windows they are read from the wide
// command line, so that a name outside the ANSI code page ("Ünïcode ログ") arrives whole.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace logpellmark
