// Which files may be chosen as the log: the rules of the file-open dialog, also for a log
// dropped onto the window.
#pragma once

#include <filesystem>
#include <string>

namespace logpellmark {

// Why `path` may not be the log, as a person is told it (UTF-8; a line break between the path
// and the reason); empty when it may. The file and its folder must exist and neither may be
// read-only, since the extract is written beside the log. A link is judged by what it points
// at, but is not replaced by it.
std::string RefusalOfLogChoice(const std::filesystem::path& path);

}  // namespace logpellmark
