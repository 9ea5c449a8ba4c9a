// The form's own texts: the log's title, the captions and the question before a file is replaced. (The error report's texts and the
// summary of a run are the engine's, run_report.h, which the companion shares.)
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pattern_warnings.h"

namespace logpellmark {

// The separator of the folders in a path as the window shows it.
#ifdef _WIN32
inline constexpr char kShownPathSeparator = '\\';
#else
inline constexpr char kShownPathSeparator = '/';
#endif

// A path as the window shows it: whole, with the system's own separators.
std::string ShownPath(const std::filesystem::path& path);

// The part of `path` after its last `separator`; the whole path when it has none.
std::string LogTitleOfPath(std::string_view path, char separator = kShownPathSeparator);

// The caption while a run reads the log titled `title`, and after it ended well.
std::string RunningCaption(std::string_view title);
std::string FinishedCaption(std::string_view title);

// Names each pattern of `warnings` after the status line's `status` ("54 copied; check
// pattern 2") and tells what is wrong with it on a line of its own after `detail`, the tool
// tip's text.
void AddPatternWarnings(const std::vector<PatternWarning>& warnings, std::string& status,
                        std::string& detail);

// The question before a file that is not an earlier extract is replaced by one.
std::string ReplaceQuestion(const std::filesystem::path& file);

}  // namespace logpellmark
