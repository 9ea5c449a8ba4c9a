// Text between the forms the system gives and takes: arguments and paths as UTF-8 on every
// platform.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace logpellmark {

// The program's arguments after its name, in UTF-8. On Windows they are read from the wide
// command line, so that a name outside the ANSI code page ("Ünïcode ログ") arrives whole.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The path a UTF-8 name spells (on Windows with its own separator "\"); the way back is
// Utf8OfPath (log_text.h).
std::filesystem::path PathOfUtf8(const std::string& name);

}  // namespace logpellmark
