// Frames a regular file's log in chunks, each framed in a window of the file mapped or read
// into a buffer, on threads of its own where the process may use more than one processor and on
// the run's, and hands over their records in log order with the yields between them, just as
// the record framer does reading the log line by line. A line
// longer than a chunk frames is read on by the record framer, from the line that would be read
// as a header next to the log's end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chunk_framer.h"
#include "current_lines.h"
#include "line_walk.h"
#include "log_framer.h"
#include "log_mapping.h"
#include "log_pieces.h"
#include "record_framer.h"

namespace logpellmark {

class ChunkedFramer : public LogFramer {
public:
    // The framer for `log`, which stays the caller's and is read from where it stands; none
    // when the log is no regular file. `yield` is asked where the rules say (whether
    // considered records are followed by yields) and `stride` picks.
    static std::unique_ptr<ChunkedFramer> Open(std::FILE* log, std::string name,
                                               CurrentLines* lines, Yield yield,
                                               const YieldStride& stride,
                                               const LineWalkRules& rules,
                                               const LogReading& reading);
    ~ChunkedFramer() override;
    ChunkedFramer(const ChunkedFramer&) = delete;
    ChunkedFramer& operator=(const ChunkedFramer&) = delete;

    bool Next(FramedRecord& record) override;
    bool Stopped() const noexcept override;
    std::uint64_t RecordsFound() const noexcept override;
    bool BeginsAsUtf16() const noexcept override { return beginsAsUtf16_; }
    std::uint64_t BytesFramed() const noexcept override;
    std::uint64_t BytesRead() const noexcept override;
    void LeaveLinesAtFailure(bool outOfMemory) noexcept override;

private:
    struct Slot;
    // A line of the log by its place (from where reading began) and length.
    struct LogLine {
        static constexpr std::uint64_t kNone = static_cast<std::uint64_t>(-1);
        std::uint64_t start = kNone;
        std::uint64_t length = 0;
    };

    ChunkedFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                  const YieldStride& stride, const LineWalkRules& rules,
                  const LogPieces& pieces, const LogReading& reading);

    // Whether the log is framed in mapped windows, as `reading` says or as is cheaper.
    bool MapsLog(const LogReading& reading) const noexcept;
    // The chunks and their slots. A chunk is read into the buffer of the thread that frames it.
    void Plan(std::uint64_t chunk, Slot& slot) noexcept;
    void FrameIn(Slot& slot, char* buffer, std::optional<std::size_t> knownStart) noexcept;
    // Where in `buffer` the slot's bytes go; reads the slot's bytes [from, to) there, padded:
    // false when the file holds fewer.
    char* DataIn(const Slot& slot, char* buffer) const noexcept;
    // Holds the slot's bytes: in its mapped window, or read into `buffer`. False when the file
    // holds fewer bytes than planned.
    bool Hold(Slot& slot, char* buffer) const noexcept;
    // Whether the bytes of the slot's window just framed (and staged) were the file's: the
    // file, cut under a window, reads as zeros where it was cut.
    bool StillHeld(const Slot& slot) const noexcept;
    bool ReadInto(const Slot& slot, char* buffer, std::size_t from, std::size_t to) const noexcept;
    void QueueMore() noexcept;
    void Work(char* buffer) noexcept;
    void StartThreads(unsigned threads);
    void StopThreads() noexcept;

    // The run through the chunks, in log order.
    enum class Opened { Chunk, TakenOver, End };
    Opened OpenChunk();
    // Waits until the slot's chunk is framed, framing chunks no thread has taken meanwhile;
    // the slot's own from where the run goes on in it.
    void AwaitFramed(Slot& slot, std::size_t knownStart) noexcept;
    bool Replay(FramedRecord& record);
    bool BeginSegment(const ChunkSegment& segment);
    void EndSegment(const ChunkSegment& segment);
    void Deliver(const ChunkRecord& found, FramedRecord& record);
    // Takes the lines read last and the records found from a walk of the current chunk.
    void TakeWalk(const LineWalk& walk) noexcept;
    bool YieldAt(std::uint64_t place);
    bool StopAtYield(const ChunkSegment& segment, std::size_t yield, std::uint64_t place);
    void TakeOver(std::uint64_t place, std::uint64_t linesBefore);
    [[noreturn]] void FailCut();
    bool Stop() noexcept;
    bool Finish() noexcept;
    // Ends the run at lineIndex_, with the lines read last left; gives false.
    bool EndAtLine() noexcept;
    void HandOverLines() noexcept;
    void LeaveLine(bool information, const LogLine& line) noexcept;
    std::uint64_t InLog(std::size_t place) const noexcept;

    std::FILE* log_;
    std::string name_;
    CurrentLines* lines_;
    Yield yield_;
    YieldStride stride_;
    const LineWalkRules rules_;
    const LogPieces pieces_;
    // Where a regular file is mapped, the windows its chunks are framed in.
    std::optional<LogMapping> mapping_;
    const std::size_t chunkBytes_;
    std::uint64_t readStart_ = 0;  // the file's offset where the log is read from
    std::uint64_t logSize_ = 0;    // the bytes from there to the file's end, as last known
    std::uint64_t chunks_ = 0;     // chunks planned for those bytes

    std::vector<std::unique_ptr<Slot>> slots_;
    // A buffer for each thread's chunk when it is read, the run's own last.
    struct AlignedDelete {
        void operator()(char* buffer) const noexcept {
            ::operator delete[](buffer, std::align_val_t{4096});
        }
    };
    std::vector<std::unique_ptr<char[], AlignedDelete>> buffers_;
    std::vector<std::thread> threads_;
    // Chunks [0, queued_) may be framed by the threads; each takes the next of taken_. These,
    // and the slots' states, change under the mutex.
    std::mutex mutex_;
    std::condition_variable queuedMore_;
    std::condition_variable framed_;
    std::uint64_t queued_ = 0;
    std::uint64_t taken_ = 0;
    bool stopping_ = false;

    // The chunk whose records are being handed over, and where in its way.
    std::uint64_t current_ = 0;
    Slot* slot_ = nullptr;
    ChunkFrames::Way way_{{nullptr, nullptr}, 0};
    std::size_t segment_ = 0;
    bool segmentBegun_ = false;
    std::size_t record_ = 0;
    std::size_t yieldAt_ = 0;

    // Where the run stands: the next line to be read as a header, whether a yield is due
    // before it, the lines of the chunks before the current one, the line to name in a report
    // (counted from 0: the lines read), and the lines read last.
    std::uint64_t resumeAt_ = 0;
    bool yieldDue_;
    std::uint64_t linesBefore_ = 0;
    std::uint64_t lineIndex_ = 0;
    LogLine header_;
    LogLine information_;
    std::uint64_t recordsFound_ = 0;
    std::uint64_t stoppedAt_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    bool beginsAsUtf16_ = false;
    // Where the next record to be handed over begins among the chunk's staged bytes.
    std::size_t staged_ = 0;

    // The record framer that reads on past a line too long for a chunk.
    std::unique_ptr<RecordFramer> takenOver_;
};

}  // namespace logpellmark
