// One extract run: a single pass over a log that copies the records of the wanted stations,
// optionally from a start day on, into a new extract beside the log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "current_lines.h"
#include "log_framer.h"
#include "report_kinds.h"
#include "record_writer.h"
#include "station_patterns.h"

namespace logpellmark {

// Where a run stands; updated just before every yield.
struct ExtractProgress {
    std::uint64_t bytesRead = 0;
    std::uint64_t recordsCopied = 0;
};

// The logs a run reads.
struct ExtractInput {
    // The first log. Used for messages and for the same-file test even when `stream` is set.
    std::filesystem::path log;
    // When set, the first log is read from this open stream (for instance standard input)
    // instead of opening `log`. The run does not close it.
    std::FILE* stream = nullptr;
    // Logs read after the first, in this order, as if they continued it; a record never spans
    // two logs. Each is opened when the one before it has been read.
    std::vector<std::filesystem::path> furtherLogs;
    // How a log that is a regular file is framed; the default suits any machine.
    LogReading reading;
};

// Which records a run copies, of those whose report kind is considered.
struct ExtractSelection {
    PatternList patterns;
    // Stations never copied, whatever `patterns` say.
    PatternList exclusions;
    // Records older than this day are not copied while the switch is on; none behaves as day 0.
    std::optional<long> startDay;
    // Asked at every matching record: whether the start-day filter is on. Unset: off.
    std::function<bool()> startDaySwitch;
    // Records of a later day than this are not copied.
    std::optional<long> endDay;
    // The report kinds considered: by default the six the extract always took.
    ReportKinds kinds = ReportKinds::Default();
    // When set, a record whose station, destination and report equal those of one copied at
    // most this many seconds before or after it (on the log's clock) is left out as heard twice.
    std::optional<std::int64_t> dedupeSeconds;
};

// The extract named in a folder, as the window names it: its bare name is asked for once,
// when the first record is copied, and written as name + `extension` in `folder` (the current
// folder when empty).
struct ExtractNamedInFolder {
    std::function<std::string()> name;
    std::filesystem::path folder;
    std::string extension = ".txt";
    // Asked, before anything is written, when a file is already there that the run's format
    // did not write (neither an earlier extract nor a file of the same format): yes replaces
    // it, no leaves it as it is and ends the run. Unset: the file is replaced.
    std::function<bool(const std::filesystem::path&)> replaceOther = {};
};

// The extract written to an open stream (for instance standard output); the run flushes it but
// does not close it.
struct ExtractOnStream {
    std::FILE* stream = nullptr;
};

// Where the chosen records go, and in what format.
struct ExtractOutput {
    // The extract: named in a folder, at a path, or on an open stream.
    std::variant<ExtractNamedInFolder, std::filesystem::path, ExtractOnStream> place;
    // Writes the chosen records in a format of its own; unset: the UI-View extract, a start
    // marker line and the records as they are.
    RecordWriter* recordWriter = nullptr;
};

// What a run tells its caller while it goes, and asks of it. Each may be left unset (or null).
struct ExtractHooks {
    // Called once before the first header search of each log and once after every record that
    // reaches the pattern test (each time only when a line follows), and at every block read
    // while one line runs on past a block.
    std::function<void()> yield;
    // Asked after every yield: when it answers yes the run ends there, closing its files and
    // keeping what was written.
    std::function<bool()> stopRequested;
    // Filled in before every yield.
    ExtractProgress* progress = nullptr;
    // The three above are called at one yield in every yieldEvery only: a log's first, every
    // yieldEvery-th after it, and the first after each MiB of the log read since the last; the
    // others pass without them. For a caller that would look at its clock only that often: a
    // run's yields come by the million.
    std::uint32_t yieldEvery = 1;
    // Where the run leaves the lines it read last.
    CurrentLines* currentLines = nullptr;
    // Told of every record copied, after it was written; its report is decoded.
    std::function<void(const ChosenRecord&)> recordChosen;
};

// The inputs of one run.
struct ExtractRequest {
    ExtractInput input;
    ExtractSelection selection;
    ExtractOutput output;
    ExtractHooks hooks;
};

struct ExtractResult {
    std::uint64_t recordsCopied = 0;
    // Where the extract was written; empty when nothing was copied (no file was made), or the
    // file left as it was when its replacement was declined; "-" for a stream, which a format
    // other than the UI-View extract finishes even when nothing was copied.
    std::filesystem::path extractPath;
    // Yes when the run ended at its first copy because the file at the extract's place was
    // not to be replaced (ExtractNamedInFolder::replaceOther); nothing was written.
    bool replaceDeclined = false;
    // Yes when the run ended at a yield because a stop was asked for.
    bool stopped = false;
    // The records of the logs read (a header line and the line after it), whatever their
    // reports.
    std::uint64_t recordsRead = 0;
    // Yes when a log read held no record and began as UTF-16 text does.
    bool utf16Text = false;
    // Whether the reports of the records copied were decoded: for a writer that needs
    // positions, or for `recordChosen`. Of those records, the ones with a position, and those
    // that should have had one but could not be read; both 0 when nothing was decoded.
    bool decoded = false;
    std::uint64_t positions = 0;
    std::uint64_t undecodable = 0;
    // Records of the chosen stations and days left out: position reports with a time stamp
    // ("/", "@") when the kinds considered leave them out, and records heard twice.
    std::uint64_t timestampedLeftOut = 0;
    std::uint64_t duplicatesLeftOut = 0;
};

// Runs the extract: returns at the end of the last log (or at a stop). Throws Failure at the
// first failure: a log that cannot be opened or read, or that becomes shorter while it is read
// (62), an extract that cannot be created or written (flushing and closing included), a
// malformed header line, an output name that is not a bare file name (52), an extract that
// would be one of the logs (75, also when a stream is written to one), and no memory to be had
// (7). Files are closed before it returns or throws. The UI-View extract keeps what was
// written; another format to a file is written whole or not at all (WrittenWholeOrNotAtAll):
// its failure ends in " (nothing was written to NAME)", and an older file there is as it was.
ExtractResult RunExtract(const ExtractRequest& request);

}  // namespace logpellmark
