// The lines a run read last, with the line it was at: what a failure report shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "report_line.h"

namespace logpellmark {

// How many bytes of a line CurrentLines keeps at most: what a report shows of it, and a little
// more.
inline constexpr std::size_t kCurrentLineBytesKept = kShownLineBytes + 8;

// Where a run was when it failed, when that was not at a line of the log: before it read one,
// or with a failure the lines read last are not to blame for.
enum class RunStep : unsigned char {
    AtALine,             // the lines read last, and the line number, tell where
    CheckingThePlace,    // checking where the output goes, before any log was opened
    OpeningALog,         // opening a log, before any of its lines was read
    BeforeAnyLine,       // reading a log that had given no byte yet (a folder, say)
    HoldingPositions,    // holding the chosen positions for a track, out of memory
    FinishingTheOutput,  // after the last line: a track written out, the file put in its place
};

// The last header line and the last information line read by any run. The caller owns them;
// they outlive the run and are shown in the error report. A run brings them up to date
// when it returns or throws (not while it is in progress).
struct CurrentLines {
    // Of each line no more than its first kCurrentLineBytesKept bytes: a long line is held
    // once, by the run, not a second time here.
    std::string header;
    std::string information;
    // Each line's whole length in bytes: more than the text's for a long line.
    std::uint64_t headerLength = 0;
    std::uint64_t informationLength = 0;
    // The log line the run was at, counted from 1: the line it failed at (or was reading), or
    // the last line read; 0 when it read none.
    std::uint64_t lineNumber = 0;
    // The log the lines come from (the run's log, or one of its further logs).
    std::filesystem::path log;
    // Where the run was when it failed; a report shows the lines only at a line.
    RunStep step = RunStep::AtALine;
};

}  // namespace logpellmark
