// One extract run: a single pass over a log that copies the records of the wanted stations,
// optionally from a start day on, into a new extract beside the log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record_writer.h"
#include "station_patterns.h"

namespace logpellmark {

// The last header line and the last information line read by any run. The caller owns them;
// they outlive the run and are shown in the error report. A run brings them up to date
// when it returns or throws (not while it is in progress).
struct CurrentLines {
    std::string header;
    std::string information;
    // Each line's whole length in bytes. A long line that the run skips is not held whole:
    // only its start is kept above, and its length is then more than the text's.
    std::uint64_t headerLength = 0;
    std::uint64_t informationLength = 0;
    // The log line the run was at, counted from 1: the line it failed at (or was reading), or
    // the last line read; 0 when it read none.
    std::uint64_t lineNumber = 0;
    // The log the lines come from (the run's log, or one of its further logs).
    std::filesystem::path log;
};

// Where a run stands; updated just before every yield.
struct ExtractProgress {
    std::uint64_t bytesRead = 0;
    std::uint64_t recordsCopied = 0;
};

// The inputs of one run.
struct ExtractRequest {
    // The log to read. Used for messages and for the same-file test even when `logStream` is set.
    std::filesystem::path logPath;
    // When set, the log is read from this open stream (for instance standard input) instead of
    // opening `logPath`. The run does not close it.
    std::FILE* logStream = nullptr;
    // Logs read after the first, in this order, as if they continued it; a record never spans
    // two logs. Each is opened when the one before it has been read.
    std::vector<std::filesystem::path> furtherLogs;

    PatternList patterns;
    // Stations never copied, whatever `patterns` say.
    PatternList exclusions;
    // Records older than this day are not copied while the switch is on; none behaves as day 0.
    std::optional<long> startDay;
    // Asked at every matching record: whether the start-day filter is on. Unset: off.
    std::function<bool()> startDaySwitch;
    // Records of a later day than this are not copied.
    std::optional<long> endDay;

    // Writes the chosen records in a format of its own; unset: the UI-View extract, a start
    // marker line and the records as they are.
    RecordWriter* recordWriter = nullptr;
    // Told of every record copied, after it was written; its report is decoded.
    std::function<void(const ChosenRecord&)> recordChosen;

    // Asked once, when the first record is copied: the bare name of the extract, written as
    // name + ".txt" in `outputFolder` (the current folder when empty).
    std::function<std::string()> outputName;
    std::filesystem::path outputFolder;
    // When set, the extract is written to this path instead of folder/name.txt.
    std::optional<std::filesystem::path> outputPath;
    // When set, the extract is written to this open stream (for instance standard output);
    // the run flushes it but does not close it.
    std::FILE* outputStream = nullptr;

    // Where the run leaves the lines it read last. May be null.
    CurrentLines* currentLines = nullptr;
    // Filled in before every yield. May be null.
    ExtractProgress* progress = nullptr;
    // Asked after every yield: when it answers yes the run ends there, closing its files and
    // keeping what was written. Unset: never.
    std::function<bool()> stopRequested;
};

struct ExtractResult {
    std::uint64_t recordsCopied = 0;
    // Where the extract was written; empty when nothing was copied (no file was made).
    std::filesystem::path extractPath;
    // Yes when the run ended at a yield because a stop was asked for.
    bool stopped = false;
    // Of the records copied whose report was decoded (for a writer that needs positions, or
    // for `recordChosen`): those with a position, and those that should have had one but
    // could not be read. Both 0 when nothing was decoded.
    std::uint64_t positions = 0;
    std::uint64_t undecodable = 0;
};

// Runs the extract: returns at the end of the last log (or at a stop). Calls `yieldHook` once
// before the first header search of each log and once after every record that reaches the
// pattern test. Throws Failure at the first failure: a log that cannot be opened or read, or
// that becomes shorter while it is read (62), an extract that cannot be created or written
// (flushing and closing included), a malformed header line, an output name that is not a bare
// file name (52), an extract that would be one of the logs (75, also when `outputStream`
// writes to one), and no memory to be had (7). Files are closed before it returns or throws;
// the extract keeps what was written.
ExtractResult RunExtract(const ExtractRequest& request, const std::function<void()>& yieldHook);

}  // namespace logpellmark
