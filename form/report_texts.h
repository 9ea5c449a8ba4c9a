// The form's own texts: the log's title and the captions. (The error report's texts and the
// summary of a run are the engine's, run_report.h, which the companion shares.)
#pragma once

#include <string>
#include <string_view>

namespace logpellmark {

// The separator of the folders in a path as the window shows it.
#ifdef _WIN32
inline constexpr char kShownPathSeparator = '\\';
#else
inline constexpr char kShownPathSeparator = '/';
#endif

// The part of `path` after its last `separator`; the whole path when it has none.
std::string LogTitleOfPath(std::string_view path, char separator = kShownPathSeparator);

// The caption while a run reads the log titled `title`, and after it ended well.
std::string RunningCaption(std::string_view title);
std::string FinishedCaption(std::string_view title);

}  // namespace logpellmark
