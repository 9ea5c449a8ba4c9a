// Reads a log as lines of bytes in large blocks: CR LF, LF and a lone CR each end a line,
// and a last line without an ending is still a line.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "line_scan.h"

namespace logpellmark {

// The reader reads a block and finds where its lines end, and hands the caller the list of
// those ends; the caller walks its lines itself, keeping its own place, so that the walk over
// millions of lines runs in the caller's registers. Places are offsets into Data().
//
// From a regular file of more than one block the next blocks (two at most) are read, and
// their line ends found, on a thread of the reader's own while the caller walks the current
// one; from anything else (a pipe, a terminal) each block is read when it is needed, so that
// nothing waits on input nobody asked for. Either way the caller sees the same blocks.
//
// A watched word is looked for while the line ends are found: each end says whether its line
// holds the word, so that asking costs the caller nothing.
//
//     std::size_t next = 0;  // where the next line starts
//     for (;;) {
//         const LineReader::LineEnds found = reader.FindMore();
//         if (found.count == 0) {
//             if (!reader.Read(next, next)) break;  // drops what lies before `next`
//             continue;
//         }
//         for (each i) {
//             const std::size_t end = LineReader::Place(found.ends[i]) + found.offset;
//             line is [next, end); next = reader.NextStart(end);
//         }
//     }
class LineReader {
public:
    static constexpr std::size_t kDefaultBlockSize = 256 * 1024;
    // Bytes past the end of the data held that may always be read, so that a line can be looked
    // at in whole 16- or 64-byte pieces. Their values mean nothing.
    static constexpr std::size_t kReadAhead = 128;

    // Reads from `stream`, which stays the caller's, `blockSize` bytes at a time; `path` names
    // it in failures. `watchedWord`, when given, has 2 to 64 bytes and no CR or LF.
    LineReader(std::FILE* stream, std::string path, std::size_t blockSize = kDefaultBlockSize,
               std::string_view watchedWord = {});
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Ends of lines, in order: line i ends at Place(ends[i]) + offset, the place of its CR or
    // LF, or the end of the data for the log's last line when it has no ending;
    // HoldsWord(ends[i]) tells whether the line holds the watched word.
    struct LineEnds {
        const std::uint32_t* ends;
        std::size_t count;
        std::size_t offset;
    };

    static std::size_t Place(std::uint32_t end) noexcept { return end & ~kWordFlag; }
    static bool HoldsWord(std::uint32_t end) noexcept { return (end & kWordFlag) != 0; }
    // Where the next line starts in `data` after a line that ends at `end`.
    [[gnu::always_inline]] static std::size_t StartAfter(const char* data,
                                                         std::size_t end) noexcept {
        // Both bytes in one load, as the byte after an end may always be read: no branch.
        constexpr std::uint16_t kCrLf = std::endian::native == std::endian::little
                                            ? std::uint16_t{'\r' | '\n' << 8}
                                            : std::uint16_t{'\n' | '\r' << 8};
        std::uint16_t pair;
        std::memcpy(&pair, data + end, sizeof pair);
        return end + 1 + (pair == kCrLf);
    }

    // The line ends in the block read last, once; nothing when they have been given already:
    // then Read, and ask again. Valid until the next call to FindMore or Read.
    LineEnds FindMore() noexcept;

    // Drops the data before `keepFrom`, so that every place the caller holds moves back by
    // `keepFrom`, and puts the next block of the log behind what is kept. `next`, the start of
    // the line not yet ended, moves the same way and also past an LF that completes a CR LF
    // split between blocks. False, with nothing changed, at the end of the log. Call it only
    // when FindMore gives nothing, with `keepFrom` at or before `next`, or at End() to give up
    // the bytes of the line not yet ended as well: `next` is then 0, and the first end found
    // ends that line. Throws Failure when reading fails, and when a regular file is found
    // shorter than it was, or than what was read of it, when its end is reached (62): its last
    // line would be cut where the file was cut.
    bool Read(std::size_t keepFrom, std::size_t& next);

    // The data held; moves at every Read.
    const char* Data() const noexcept { return data_; }

    // The end of the data held: the line not yet ended runs from `next` to here so far.
    std::size_t End() const noexcept { return end_; }

    // Whether the line not yet ended holds the watched word in what has been read of it (a word
    // split between this block and the next is not seen yet).
    bool OpenLineHoldsWord() const noexcept { return slots_[current_].openLineHoldsWord; }

    // Where the next line starts after a line that ends at `end`.
    std::size_t NextStart(std::size_t end) const noexcept { return StartAfter(data_, end); }

    // Bytes of the log before `place` of the data held, line endings included.
    std::uint64_t BytesBefore(std::size_t place) const noexcept {
        return bytesBeforeData_ + std::min(place, end_);
    }

private:
    static constexpr std::uint32_t kWordFlag = kLineHoldsWord;
    static constexpr std::size_t kMostWordLength = 64;

    // Room for one block: the block is read `gap` bytes in, so that what the caller keeps of
    // the block before can be put in front of it without moving the new one.
    struct Slot {
        char* bytes = nullptr;
        std::size_t room = 0;  // bytes allocated, read-ahead included
        std::uint32_t* ends = nullptr;
        std::size_t endsRoom = 0;
        // Filled in by Produce.
        std::size_t size = 0;
        std::size_t endCount = 0;
        bool pairedLineFeedFirst = false;  // the block begins with the LF of a CR LF
        bool last = false;                 // the log ends with this block
        int error = 0;                     // errno of a failed read
        bool outOfMemory = false;          // no room could be had for the line ends
        bool openLineHoldsWord = false;    // the line not ended at the block's end holds it
        bool shrunk = false;               // the file was cut while it was read
    };

    // Reads the next block into `slot` and finds its line ends. Touches only the slot and the
    // producer's own state, so that it may run on the reader's thread.
    void Produce(Slot& slot) noexcept;
    // Has the block after the caller's in Following(), reading it when there is no thread.
    void WaitForFollowing();
    // Starts the thread, which fills the free slots in ring order until the log ends.
    void StartReadingAhead();
    // Gives `slot` its memory, unless it has it already; false when there is none to be had.
    bool MakeReady(Slot& slot) noexcept;
    // A new slot's room for bytes (the gap, a block and the read-ahead, in whole 64-byte
    // pieces) and for line ends: one every 16 bytes to begin with; Produce makes more when a
    // block needs it.
    std::size_t SlotBytesRoom() const noexcept;
    std::size_t SlotEndsRoom() const noexcept;
    // Maps the memory every slot's first buffers share, when they fit in one huge page; none
    // otherwise, and each buffer is then had from the C library.
    void MapShared() noexcept;
    bool InShared(const void* buffer) const noexcept {
        const auto at = reinterpret_cast<std::uintptr_t>(buffer);
        const auto start = reinterpret_cast<std::uintptr_t>(shared_);
        return shared_ != nullptr && at >= start && at - start < sharedSize_;
    }
    // realloc and free for buffers that may lie in the shared memory: one that does moves out
    // of it when it grows, with its first `size` bytes, and is never freed on its own.
    void* Grow(void* buffer, std::size_t size, std::size_t newSize) noexcept;
    void Release(void* buffer) noexcept;
    // Makes room for at least `wanted` line ends in `slot`, doubling it at the least; false
    // when there is no memory for it.
    bool MakeRoomForEnds(Slot& slot, std::size_t wanted) noexcept;
    // Whether a word begun in the block produced last ends in the one at `data`.
    bool WordRunsOn(const char* data, std::size_t size) const noexcept;
    // Keeps the last bytes produced, for WordRunsOn.
    void KeepProducedTail(const char* data, std::size_t size) noexcept;
    // The thread's work: reads block after block into the free slots until the log ends, a
    // read fails or the reader stops.
    void Helper();
    // Waits until `condition` holds; it changes under the mutex.
    template <typename Condition>
    void WaitUntil(Condition condition);

    std::FILE* stream_;
    std::string path_;
    std::size_t blockSize_;
    std::size_t gap_;
    std::string watchedWord_;

    // A ring of slots: the caller's data is in slots_[current_]; the blocks read ahead follow
    // it in ring order, and then the free slots.
    static constexpr std::size_t kSlots = 3;
    Slot slots_[kSlots];
    std::size_t current_ = 0;
    Slot& Current() noexcept { return slots_[current_]; }
    Slot& Following() noexcept { return slots_[(current_ + 1) % kSlots]; }
    // The memory the slots' first buffers share (see MapShared); once mapped, it stays until
    // the reader goes.
    char* shared_ = nullptr;
    std::size_t sharedSize_ = 0;
    bool sharedTried_ = false;
    const char* data_ = nullptr;
    // The data before the first block: none, and the read-ahead.
    char noData_[kReadAhead + 1] = {};
    std::size_t end_ = 0;  // end of the data held; the byte there is never CR or LF
    std::uint64_t bytesBeforeData_ = 0;
    bool eof_ = false;
    bool endsGiven_ = true;
    std::size_t endsOffset_ = 0;
    std::uint32_t tailEnd_ = 0;
    bool tailHoldsWord_ = false;  // the log's last line, when it has no ending, holds the word
    // Where the line after the last end given starts: the log's last line, when the log ends
    // without a line ending, starts here.
    std::size_t afterLastEnd_ = 0;

    // For a regular file: where reading began and the file's size then, so that a file cut
    // while it is read is told from one that simply ends.
    bool regularFile_ = false;
    std::uint64_t startOffset_ = 0;
    std::uint64_t sizeAtStart_ = 0;

    // The producer's own state.
    std::uint64_t producedBytes_ = 0;
    bool producedCrLast_ = false;  // the last byte produced was a CR
    bool wordInOpenLine_ = false;  // the line not yet ended holds the watched word
    char producedTail_[kMostWordLength] = {};  // the last bytes produced
    std::size_t producedTailSize_ = 0;

    // The reader's thread, when it has one.
    std::thread helper_;
    bool mayUseThread_ = false;
    // The counts change under the mutex, and are watched without it for a moment before
    // waiting: a sleeping thread takes long to wake, and the two threads take turns often.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<std::size_t> ready_{0};  // blocks read ahead and not yet taken
    std::atomic<bool> stopping_{false};
    std::size_t filling_ = 0;            // the slot the thread reads into next; its own
};

}  // namespace logpellmark
