// The companion's report of a failure on standard error: the two texts the window's error
// report shows, then where it happened, in the "PROGRAM: FILE:LINE: TEXT" form editors read.
#pragma once

#include <string>

#include "extract_run.h"
#include "failure.h"

namespace logpellmark {

inline constexpr const char* kProgramName = "logpellmark-cli";

// Reports `failure` with the lines read last; `logName` names the log in the place line, which
// is given when the failure happened at a line of it.
void ReportFailure(const Failure& failure, const CurrentLines& lines, const std::string& logName);

}  // namespace logpellmark
