// Text between the forms the system gives and takes: arguments and paths as UTF-8 on every
// platform, and the search string in the log's 8-bit code page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace logpellmark {

// The program's arguments after its name, in UTF-8. On Windows they are read from the wide
// command line, so that a name outside the ANSI code page ("Ünïcode ログ") arrives whole.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The path a UTF-8 name spells (on Windows with its own separator "\"), and the UTF-8
// spelling of a path.
std::filesystem::path PathOfUtf8(const std::string& name);
std::string Utf8OfPath(const std::filesystem::path& path);

// UTF-8 text in the code page the log is written in: on Windows the ANSI code page (a
// character it lacks becomes "?"), elsewhere the bytes as they are.
std::string LogCodePageOfUtf8(const std::string& text);

}  // namespace logpellmark
