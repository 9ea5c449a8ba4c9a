// The two questions the window program answers on its command line without opening a window:
// --help and --version.
#pragma once

#include <optional>

// The exit status when the arguments ask for help or the version (answered on standard output),
// nothing when the window is to open. Other arguments are left to Qt (-platform, -style ...).
std::optional<int> AnswerInformationOptions(int argc, char* argv[]);
