// The extract run: frames the logs into records, picks the wanted ones and copies them,
// creating the extract at the first copy.
#include "extract_run.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "extract_writer.h"
#include "failure.h"
#include "file_names.h"
#include "header_route.h"
#include "line_reader.h"
#include "log_record.h"
#include "report_line.h"

namespace logpellmark {

namespace {

constexpr std::size_t kStampLength = 16;
// A line the run skips is held whole up to this length; past it only its start is kept.
constexpr std::size_t kLongestHeldSkippedLine = 64 * 1024;
// The start of a line left for the caller when the line is not: what a report shows of it.
constexpr std::size_t kLineStartKept = kShownLineBytes + 8;
constexpr std::string_view kStartWord = "\xFE" "start";

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// A line held in the reader's data, by place; kNone when there is none to hand over.
struct HeldLine {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t start = kNone;
    std::size_t length = 0;
};

// Yes when `path` is the first log or one of the further logs.
bool IsOneOfTheLogs(const ExtractRequest& request, const std::filesystem::path& path) {
    if (SameFile(path, request.logPath)) return true;
    return std::any_of(request.furtherLogs.begin(), request.furtherLogs.end(),
                       [&](const std::filesystem::path& log) { return SameFile(path, log); });
}

// Opens the extract at the first copy. Refuses a name that is not a bare file name, and an
// extract that would be one of the logs, before anything is opened for writing.
ExtractWriter OpenExtract(const ExtractRequest& request, std::FILE* log,
                          const std::filesystem::path& logPath,
                          std::filesystem::path& extractPath) {
    if (request.outputStream != nullptr) {
        // Standard output appended to a log would grow the log while it is read.
        const bool onALog =
            SameFile(request.outputStream, log) ||
            std::any_of(request.furtherLogs.begin(), request.furtherLogs.end(),
                        [&](const std::filesystem::path& other) {
                            return SameFile(request.outputStream, other);
                        });
        if (onALog) {
            throw Failure(ErrorNumber::PathFileAccessError,
                          "standard output is the log being read: " + logPath.string());
        }
        extractPath = "-";
        return ExtractWriter::OnStream(request.outputStream, "standard output");
    }
    if (request.outputPath) {
        extractPath = *request.outputPath;
    } else {
        const std::string name = request.outputName ? request.outputName() : std::string();
        if (!IsBareFileName(name)) {
            throw Failure(ErrorNumber::BadFileName, "\"" + name + "\" is not a bare file name");
        }
        extractPath = request.outputFolder / (name + ".txt");
    }
    if (IsOneOfTheLogs(request, extractPath)) {
        throw Failure(ErrorNumber::PathFileAccessError,
                      extractPath.string() + " is the log being read; choose another name");
    }
    return ExtractWriter::Create(extractPath);
}

OwnedFile OpenLog(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) throw FailureFromErrno(errno, path.string());
    // The reader reads in large blocks of its own; a second buffer would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return OwnedFile(file);
}

// What a run keeps from one log to the next.
struct RunState {
    explicit RunState(const ExtractRequest& request)
        : matcher(request.patterns),
          excluded(request.exclusions),
          excludes(!request.exclusions.empty()),
          startDay(static_cast<double>(request.startDay.value_or(0))),
          dayAfterEnd(request.endDay ? static_cast<double>(*request.endDay) + 1
                                     : std::numeric_limits<double>::infinity()),
          writer(request.recordWriter),
          decodes((writer != nullptr && writer->NeedsPositions()) ||
                  static_cast<bool>(request.recordChosen)) {}

    const StationMatcher matcher;
    const StationMatcher excluded;
    const bool excludes;
    const double startDay;
    const double dayAfterEnd;
    RecordWriter* const writer;
    const bool decodes;
    std::unique_ptr<ExtractWriter> extract;
    ExtractResult result;
    // Bytes of the logs read before the current one.
    std::uint64_t bytesBefore = 0;
};

// Reads one of the run's logs to its end (or to a stop), copying the records chosen.
void ReadLog(const ExtractRequest& request, const std::function<void()>& yieldHook,
             const std::filesystem::path& logPath, std::FILE* stream, RunState& run) {
    OwnedFile ownedLog;
    std::FILE* log = stream;
    if (log == nullptr) {
        ownedLog = OpenLog(logPath);
        log = ownedLog.get();
    }
    LineReader reader(log, logPath.string(), LineReader::kDefaultBlockSize, kNotHeaderWord);
    static_assert(LineReader::kReadAhead >= kHeaderReadAhead);
    const StationMatcher& matcher = run.matcher;
    ExtractResult& result = run.result;

    // Leaves a line read for the caller. With no room for a copy of a long line, its start is
    // what a report shows.
    const auto leaveLine = [&](bool information, std::string_view line, std::uint64_t length) {
        CurrentLines* lines = request.currentLines;
        if (lines == nullptr) return;
        std::string& text = information ? lines->information : lines->header;
        (information ? lines->informationLength : lines->headerLength) = length;
        try {
            text.assign(line);
        } catch (...) {
            try {
                text.assign(line.substr(0, kLineStartKept));
            } catch (...) {
                text.clear();
            }
        }
    };
    // The lines read last, handed to the caller when the run ends or before the reader drops
    // them: a copy per line read would cost more than the rest of the run.
    HeldLine currentHeader;
    HeldLine currentInformation;
    const auto handOver = [&](HeldLine& held, bool information) {
        if (held.start == HeldLine::kNone) return;
        leaveLine(information, {reader.Data() + held.start, held.length}, held.length);
        held.start = HeldLine::kNone;
    };
    const auto handOverBoth = [&] {
        handOver(currentHeader, false);
        handOver(currentInformation, true);
    };

    // A long line the run has no use for (see the reading below) is not held whole: its bytes
    // are dropped block by block, and only its start and length are left for the caller.
    bool skipping = false;
    bool skippingInformation = false;
    std::uint64_t skippedLength = 0;
    const auto finishSkipped = [&] {
        if (!skipping) return;
        skipping = false;
        if (request.currentLines != nullptr) {
            (skippingInformation ? request.currentLines->informationLength
                                 : request.currentLines->headerLength) = skippedLength;
        }
    };

    const auto reportProgress = [&](std::size_t nextLine) {
        if (request.progress == nullptr) return;
        request.progress->bytesRead = run.bytesBefore + reader.BytesBefore(nextLine);
        request.progress->recordsCopied = result.recordsCopied;
    };
    // The yield happens before the first header search and after every record that reaches
    // the pattern test, each time only when a line follows: it is done when that line is
    // about to be read. Answers whether a stop was asked for.
    const bool yields = yieldHook || request.stopRequested || request.progress != nullptr;
    const auto yield = [&](std::size_t nextLine) {
        reportProgress(nextLine);
        if (yieldHook) yieldHook();
        return request.stopRequested && request.stopRequested();
    };
    const auto copyRecord = [&](std::string_view header, std::string_view information,
                                std::string_view stationName) {
        if (!run.extract) {
            run.extract = std::make_unique<ExtractWriter>(
                OpenExtract(request, log, logPath, result.extractPath));
            if (run.writer == nullptr) {
                std::string marker(header.substr(0, kStampLength));
                marker += kStartWord;
                run.extract->WriteLine(marker);
            }
        }
        if (run.writer == nullptr && !request.recordChosen) {
            run.extract->WriteLine(header);
            run.extract->WriteLine(information);
            ++result.recordsCopied;
            return;
        }
        ChosenRecord chosen{header, information, stationName};
        AprsReport report;
        if (run.decodes) {
            report = DecodeAprsReport(RouteOfHeader(header, chosen.station).destination,
                                      information);
            chosen.report = &report;
            if (report.kind == AprsReport::Kind::Position) ++result.positions;
            if (report.kind == AprsReport::Kind::Undecodable) ++result.undecodable;
        }
        if (run.writer != nullptr) {
            run.writer->Add(chosen, *run.extract);
        } else {
            run.extract->WriteLine(header);
            run.extract->WriteLine(information);
        }
        ++result.recordsCopied;
        if (request.recordChosen) request.recordChosen(chosen);
    };

    std::size_t next = 0;  // where the next line starts in the reader's data
    // Framing: whether the next line is the information line of the current header line, and
    // where that header's station lies.
    bool wantInformation = false;
    StationPlace station;
    bool yieldDue = yields;
    // Lines of the log before the current block, and the line of the block being looked at:
    // the line a failure names.
    std::uint64_t linesBefore = 0;
    std::size_t at = 0;
    bool finished = false;
    const auto leaveLineNumber = [&](bool failed) {
        if (request.currentLines == nullptr) return;
        // A failure before the log gave a byte (a folder given as the log, say) is at no line.
        const bool atALine = failed && !finished && reader.BytesBefore(reader.End()) > 0;
        request.currentLines->lineNumber = linesBefore + at + (atALine ? 1 : 0);
    };
    try {
        for (;;) {
            const LineReader::LineEnds found = reader.FindMore();
            if (found.count == 0) {
                // Past the log's last line `next` lies one beyond the data.
                const std::size_t open = next < reader.End() ? reader.End() - next : 0;
                if (!skipping && open > kLongestHeldSkippedLine) {
                    // A line is needed whole only as a header, or as the information line of a
                    // record that reaches the pattern test; any other is skipped unread.
                    const char first = reader.Data()[next];
                    const bool skipped = wantInformation
                                             ? !IsConsideredReport({&first, 1})
                                             : !BeginsWithDigit({&first, 1}) ||
                                                   reader.OpenLineHoldsWord();
                    if (skipped) {
                        if (!wantInformation && yieldDue) {
                            yieldDue = false;
                            if (yield(next)) {
                                result.stopped = true;
                                break;
                            }
                        }
                        handOverBoth();
                        leaveLine(wantInformation, {reader.Data() + next, kLineStartKept}, open);
                        skipping = true;
                        skippingInformation = wantInformation;
                        skippedLength = 0;
                        wantInformation = false;
                    }
                }
                std::size_t keepFrom;
                if (skipping) {
                    skippedLength += reader.End() - next;
                    keepFrom = reader.End();
                } else {
                    // The current header line is one of the last two read: keep it. The
                    // information line may be far back.
                    keepFrom = std::min(next, currentHeader.start);
                    if (currentInformation.start < keepFrom) handOver(currentInformation, true);
                }
                if (!reader.Read(keepFrom, next)) break;
                for (HeldLine* held : {&currentHeader, &currentInformation}) {
                    if (held->start != HeldLine::kNone) held->start -= keepFrom;
                }
                continue;
            }

            const char* data = reader.Data();
            at = 0;
            if (skipping) {
                // The first end found ends the line being skipped.
                const std::size_t end = LineReader::Place(found.ends[0]) + found.offset;
                skippedLength += end - next;
                finishSkipped();
                next = reader.NextStart(end);
                at = 1;
            }
            for (; at < found.count; ++at) {
                const std::size_t start = next;
                const std::size_t end = LineReader::Place(found.ends[at]) + found.offset;
                const std::size_t length = end - start;
                next = reader.NextStart(end);
                // An empty line's first byte is its own CR or LF, neither a digit nor a report
                // kind, so the first-byte tests below need no test for emptiness.
                const char first = data[start];

                if (!wantInformation) {
                    if (yieldDue) {
                        yieldDue = false;
                        if (yield(start)) {
                            result.stopped = true;
                            next = start;
                            break;
                        }
                    }
                    currentHeader = {start, length};
                    // IsHeaderLine, with the word looked for while the line's end was found.
                    if (!BeginsWithDigit({&first, 1}) || LineReader::HoldsWord(found.ends[at])) {
                        continue;
                    }
                    // A malformed header fails the run here, even when it is the last line.
                    station = StationInBuffer(data + start, length);
                    wantInformation = true;
                    continue;
                }

                // The information line, whatever it holds; it is never looked at as a header.
                wantInformation = false;
                currentInformation = {start, length};
                if (!IsConsideredReport({&first, 1})) continue;
                yieldDue = yields;
                // A later pattern that matches meets the same date test: one match decides.
                const std::string_view header(data + currentHeader.start, currentHeader.length);
                const std::string_view name(header.data() + station.start, station.length);
                if (!matcher.MatchesAny(name)) continue;
                if (run.excludes && run.excluded.MatchesAny(name)) continue;
                const bool filterOn = request.startDaySwitch && request.startDaySwitch();
                if (filterOn || request.endDay) {
                    const double day = DayNumberOfHeader(header);
                    if (filterOn && day < run.startDay) continue;
                    if (day >= run.dayAfterEnd) continue;
                }
                copyRecord(header, {data + start, length}, name);
            }
            if (result.stopped) break;
            linesBefore += found.count;
            at = 0;
        }
        // A skipped last line without an ending, given up whole before its end was reached.
        finishSkipped();
        finished = true;
        reportProgress(next);
    } catch (const std::bad_alloc&) {
        const bool wasSkipping = skipping;
        finishSkipped();
        handOverBoth();
        // The line that would not fit is the one to show.
        if (!wasSkipping && !finished && reader.End() > next) {
            const std::size_t open = reader.End() - next;
            leaveLine(wantInformation, {reader.Data() + next, std::min(open, kLineStartKept)},
                      open);
        }
        leaveLineNumber(true);
        throw Failure(ErrorNumber::OutOfMemory);
    } catch (...) {
        finishSkipped();
        handOverBoth();
        leaveLineNumber(true);
        throw;
    }
    handOverBoth();
    leaveLineNumber(false);
    run.bytesBefore += reader.BytesBefore(reader.End());
}

}  // namespace

ExtractResult RunExtract(const ExtractRequest& request, const std::function<void()>& yieldHook) {
    RunState run(request);
    try {
        const std::size_t logs = 1 + request.furtherLogs.size();
        for (std::size_t i = 0; i < logs && !run.result.stopped; ++i) {
            const std::filesystem::path& logPath =
                i == 0 ? request.logPath : request.furtherLogs[i - 1];
            if (request.currentLines != nullptr) {
                // A log that cannot be opened has no lines of its own to show.
                if (i > 0) *request.currentLines = CurrentLines{};
                request.currentLines->log = logPath;
            }
            ReadLog(request, yieldHook, logPath, i == 0 ? request.logStream : nullptr, run);
        }
        if (run.extract) {
            if (run.writer != nullptr) run.writer->Finish(*run.extract);
            run.extract->Close();
        }
    } catch (const std::bad_alloc&) {
        throw Failure(ErrorNumber::OutOfMemory);
    }
    return run.result;
}

}  // namespace logpellmark
