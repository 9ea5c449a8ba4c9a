// The extract run: each log framed into records in turn, and each record handed to the copier,
// which picks the wanted ones and writes them.
#include "extract_run.h"

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "extract_place.h"
#include "failure.h"
#include "file_names.h"
#include "log_framer.h"
#include "log_text.h"
#include "record_copier.h"

namespace logpellmark {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

OwnedFile OpenLog(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) throw FailureFromErrno(errno, Utf8OfPath(path));
    // The reader reads in large blocks of its own; a second buffer would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return OwnedFile(file);
}

// Tells the caller where the run is, for a failure that would come at no line.
void LeaveStep(CurrentLines* lines, RunStep step) noexcept {
    if (lines != nullptr) lines->step = step;
}

// The run over its logs: the copier, kept from one log to the next, and where the run stands.
class Run {
public:
    explicit Run(const ExtractRequest& request) : request_(request), copier_(request) {}

    // Reads one of the logs to its end (or to a stop), copying the records chosen. `stream`,
    // when not null, is the log already open.
    void ReadLog(const std::filesystem::path& logPath, std::FILE* stream);

    ExtractResult Finish() {
        copier_.Finish();
        ExtractResult result = copier_.Result();
        result.stopped = stopped_;
        result.recordsRead = recordsRead_;
        result.utf16Text = utf16Logs_;
        return result;
    }

    // Whether no further log is to be read: a stop was asked for, or the file at the extract's
    // place was not to be replaced.
    bool Ended() const noexcept { return stopped_ || copier_.Ended(); }

    // `failure`, told that nothing was written where that is so (see RecordCopier::FailureNote);
    // none when there is nothing to tell or no memory to tell it with.
    std::optional<Failure> Told(const Failure& failure) const noexcept;

private:
    // Hands a record to the copier.
    void Take(LogFramer& framer, const FramedRecord& record);
    // What the framer asks at a yield point; none when the caller asked for no yields.
    LogFramer::Yield YieldHook();
    void ReportProgress(std::uint64_t bytesOfLog) const noexcept;

    const ExtractRequest& request_;
    RecordCopier copier_;
    // Bytes of the logs read before the current one.
    std::uint64_t bytesBefore_ = 0;
    bool stopped_ = false;
    std::uint64_t recordsRead_ = 0;
    bool utf16Logs_ = false;
};

void Run::ReadLog(const std::filesystem::path& logPath, std::FILE* stream) {
    OwnedFile ownedLog;
    std::FILE* log = stream;
    if (log == nullptr) {
        ownedLog = OpenLog(logPath);
        log = ownedLog.get();
    }
    LeaveStep(request_.hooks.currentLines, RunStep::AtALine);
    const ReportKinds& kinds = request_.selection.kinds;
    const std::unique_ptr<LogFramer> opened =
        OpenLogFramer(log, Utf8OfPath(logPath), request_.hooks.currentLines, YieldHook(),
                      request_.hooks.yieldEvery, kinds, kinds.LeftOut(kTimestampedKinds),
                      &copier_.Patterns(), request_.input.reading);
    LogFramer& framer = *opened;
    try {
        FramedRecord record;
        while (!copier_.Ended() && framer.Next(record)) Take(framer, record);
    } catch (const std::bad_alloc&) {
        framer.LeaveLinesAtFailure(true);
        throw Failure(ErrorNumber::OutOfMemory);
    } catch (...) {
        framer.LeaveLinesAtFailure(false);
        throw;
    }
    stopped_ = framer.Stopped();
    recordsRead_ += framer.RecordsFound();
    if (framer.RecordsFound() == 0 && framer.BeginsAsUtf16()) utf16Logs_ = true;
    ReportProgress(framer.BytesFramed());
    bytesBefore_ += framer.BytesRead();
}

void Run::Take(LogFramer& framer, const FramedRecord& record) {
    try {
        copier_.Take(record);
    } catch (const std::bad_alloc&) {
        // Memory that ran out here is not the open line's: the report shows the record taken,
        // or, for a track held until the end, no line at all.
        framer.LeaveLinesAtFailure(false);
        if (copier_.HoldsUntilFinish()) {
            LeaveStep(request_.hooks.currentLines, RunStep::HoldingPositions);
        }
        throw Failure(ErrorNumber::OutOfMemory);
    }
}

std::optional<Failure> Run::Told(const Failure& failure) const noexcept {
    try {
        const std::string note = copier_.FailureNote();
        if (note.empty()) return std::nullopt;
        return Failure(failure.number(), failure.source(), failure.description() + note,
                       failure.helpFile(), failure.helpContext());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

LogFramer::Yield Run::YieldHook() {
    const ExtractHooks& hooks = request_.hooks;
    if (!hooks.yield && !hooks.stopRequested && hooks.progress == nullptr) return {};
    return [this, &hooks](std::uint64_t bytesOfLog) {
        ReportProgress(bytesOfLog);
        if (hooks.yield) hooks.yield();
        return hooks.stopRequested && hooks.stopRequested();
    };
}

void Run::ReportProgress(std::uint64_t bytesOfLog) const noexcept {
    ExtractProgress* progress = request_.hooks.progress;
    if (progress == nullptr) return;
    progress->bytesRead = bytesBefore_ + bytesOfLog;
    progress->recordsCopied = copier_.Result().recordsCopied;
}

}  // namespace

namespace {

ExtractResult ReadLogs(const ExtractRequest& request, Run& run) {
    try {
        const ExtractInput& input = request.input;
        CurrentLines* const lines = request.hooks.currentLines;
        LeaveStep(lines, RunStep::CheckingThePlace);
        CheckExtractPlace(input, request.output);
        const std::size_t logs = 1 + input.furtherLogs.size();
        for (std::size_t i = 0; i < logs && !run.Ended(); ++i) {
            const std::filesystem::path& logPath = i == 0 ? input.log : input.furtherLogs[i - 1];
            if (lines != nullptr) {
                // A log that cannot be opened has no lines of its own to show.
                if (i > 0) *lines = CurrentLines{};
                lines->log = logPath;
                lines->step = RunStep::OpeningALog;
            }
            run.ReadLog(logPath, i == 0 ? input.stream : nullptr);
        }
        LeaveStep(lines, RunStep::FinishingTheOutput);
        ExtractResult result = run.Finish();
        LeaveStep(lines, RunStep::AtALine);
        return result;
    } catch (const std::bad_alloc&) {
        throw Failure(ErrorNumber::OutOfMemory);
    }
}

}  // namespace

ExtractResult RunExtract(const ExtractRequest& request) {
    // The run, and with it an extract not yet in its file's place, is gone before the failure
    // reaches the caller.
    Run run(request);
    try {
        return ReadLogs(request, run);
    } catch (const Failure& failure) {
        std::optional<Failure> told = run.Told(failure);
        if (!told) throw;
        throw std::move(*told);
    }
}

}  // namespace logpellmark
