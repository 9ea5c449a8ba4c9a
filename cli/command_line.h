// The companion's command line: its options, their checks, and the usage errors GNU tools
// give (a line naming the fault, a line pointing to --help, exit status 2).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record_formats.h"
#include "report_kinds.h"
#include "time_zone.h"

namespace logpellmark {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Options {
    std::string search;          // upper-cased, in the log's code page
    std::string exclude;         // the same; empty when no station is excluded
    std::optional<long> startDay;
    std::optional<long> endDay;  // --until: the last day copied
    OutputFormat format = OutputFormat::UiView;
    TimeZone logClock;           // the clock the log was stamped on (UTC unless told)
    std::int64_t gapSeconds = 30 * 60;  // --gap: a new GPX track segment after this; 0 never
    ReportKinds kinds = ReportKinds::Default();  // -k: the report kinds considered
    std::optional<std::int64_t> dedupeSeconds;   // --dedupe: the window, when given
    std::string extractName;     // the extract's file name beside the first log, extension included
    std::string output;          // -o: a path (UTF-8), "-" for standard output, empty when not given
    std::vector<std::string> logs;  // UTF-8, read in this order; "-" (standard input) only alone
    bool quiet = false;
    bool progress = false;
    bool stats = false;
};

// Reads `arguments` (UTF-8, the program's name left out) into `options`. Gives an exit status
// when the program is to end at once: 0 after --help or --version, 2 after a usage error, with
// everything said already; none when the run is to go ahead. Warnings about patterns that
// match only stations spelled oddly are written too, and the run goes ahead.
std::optional<int> ReadCommandLine(const std::vector<std::string>& arguments, Options& options);

}  // namespace logpellmark
