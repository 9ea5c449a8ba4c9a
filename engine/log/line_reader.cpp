// Block reading and line framing for the log: a block's line ends are found into a list the
// caller then walks; no line is copied. Blocks of a regular file are read ahead, on a thread of
// the reader's own.
#include "line_reader.h"

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "failure.h"
#include "line_scan.h"
#include "processors.h"
#include "stream_place.h"

namespace logpellmark {

namespace {

// How much of a block the line-end search covers at a time: the list of ends gets room for
// a stretch's worst case before it is searched. A multiple of 64.
constexpr std::size_t kScanStretch = 16 * 1024;

// Room kept in front of each block for what the caller keeps of the block before: a record's
// lines, unless a line is longer than this.
constexpr std::size_t kMostGap = 64 * 1024;

// Has the pages of a new buffer made at once: touched one by one, each costs a fault, and on a
// virtual machine those faults alone take longer than reading a small log.
void Prefault(void* start, std::size_t size) noexcept {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto last = (reinterpret_cast<std::uintptr_t>(start) + size) / page * page;
    // Older systems refuse the advice: the pages then come as they are touched.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)size;
#endif
}

#if defined(MADV_HUGEPAGE)
// The size of a huge page where the system makes them for memory that asks for them. The
// slots' buffers together fit in one: made at once, its memory costs one fault, where the
// same buffers in small pages cost hundreds, each dearer on a virtual machine than reading
// their bytes, and a block read into a page for the first time is slow however it was made.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

}  // namespace

LineReader::LineReader(std::FILE* stream, std::string path, std::size_t blockSize,
                       std::string_view watchedWord)
    : stream_(stream),
      path_(std::move(path)),
      // Places in a block are kept in 31 bits.
      blockSize_(std::clamp<std::size_t>(blockSize, 16, std::size_t{1} << 30)),
      gap_(std::min(blockSize_, kMostGap)),
      watchedWord_(watchedWord) {
    if (watchedWord_.size() == 1 || watchedWord_.size() > kMostWordLength ||
        watchedWord_.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("a watched word has 2 to 64 bytes and no CR or LF");
    }
    // The slots get their memory when first read into: a small log needs one.
    data_ = noData_;
    if (const auto size = RegularFileSize(stream_)) {
        regularFile_ = true;
        sizeAtStart_ = *size;
        startOffset_ = StreamPosition(stream_);
    }
    mayUseThread_ = regularFile_ && UsableProcessors() > 1;
}

LineReader::~LineReader() {
    if (helper_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        helper_.join();
    }
    for (Slot& slot : slots_) {
        Release(slot.bytes);
        Release(slot.ends);
    }
#if defined(MADV_HUGEPAGE)
    if (shared_ != nullptr) munmap(shared_, sharedSize_);
#endif
}

void LineReader::MapShared() noexcept {
    sharedTried_ = true;
#if defined(MADV_HUGEPAGE)
    const std::size_t size = kSlots * (SlotBytesRoom() + SlotEndsRoom() * sizeof(std::uint32_t));
    if (size > kHugePage) return;
    // A huge page must begin at a multiple of its size: map twice that and keep the part that
    // does.
    void* mapped = mmap(nullptr, 2 * kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    auto* const start = static_cast<char*>(mapped);
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    auto* const aligned = start + ((kHugePage - at % kHugePage) % kHugePage);
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    if (aligned + kHugePage < start + 2 * kHugePage) {
        munmap(aligned + kHugePage, static_cast<std::size_t>(start + 2 * kHugePage - aligned) -
                                        kHugePage);
    }
    // Where the system makes no huge pages the memory comes in small pages, as the C library's
    // would, and only the pages used are made.
    madvise(aligned, kHugePage, MADV_HUGEPAGE);
    shared_ = aligned;
    sharedSize_ = kHugePage;
#endif
}

void* LineReader::Grow(void* buffer, std::size_t size, std::size_t newSize) noexcept {
    if (!InShared(buffer)) return std::realloc(buffer, newSize);
    void* moved = std::malloc(newSize);
    if (moved != nullptr) std::memcpy(moved, buffer, std::min(size, newSize));
    return moved;
}

void LineReader::Release(void* buffer) noexcept {
    if (!InShared(buffer)) std::free(buffer);
}

template <typename Condition>
void LineReader::WaitUntil(Condition condition) {
    for (int i = 0; i < 4000 && !condition(); ++i) std::this_thread::yield();
    if (condition()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, condition);
}

void LineReader::Helper() {
    for (;;) {
        WaitUntil([this] { return ready_.load() < kSlots - 1 || stopping_.load(); });
        if (stopping_) return;
        // The caller leaves this slot alone until it is counted as ready.
        Slot& slot = slots_[filling_];
        Produce(slot);
        const bool finished = slot.last || slot.error != 0 || slot.outOfMemory;
        filling_ = (filling_ + 1) % kSlots;
        {
            const std::lock_guard lock(mutex_);
            ++ready_;
        }
        changed_.notify_all();
        if (finished) return;  // nothing more to read
    }
}

void LineReader::StartReadingAhead() {
    filling_ = (current_ + 1) % kSlots;
    try {
        helper_ = std::thread([this] { Helper(); });
    } catch (const std::system_error&) {
        // No thread to be had: every block is read when it is needed.
        mayUseThread_ = false;
    }
}

void LineReader::WaitForFollowing() {
    if (!helper_.joinable()) {
        Produce(Following());
        return;
    }
    WaitUntil([this] { return ready_.load() > 0; });
}

std::size_t LineReader::SlotBytesRoom() const noexcept {
    return (gap_ + blockSize_ + kReadAhead + 63) / 64 * 64;
}

std::size_t LineReader::SlotEndsRoom() const noexcept {
    return blockSize_ / 16 + kScanStretch + kLineScanSlack;
}

bool LineReader::MakeReady(Slot& slot) noexcept {
    if (slot.bytes != nullptr) return true;
    const std::size_t room = SlotBytesRoom();
    const std::size_t endsRoom = SlotEndsRoom();
    // The first slot is made before the thread starts: the shared memory is never mapped by
    // two threads.
    if (!sharedTried_) MapShared();
    char* bytes;
    std::uint32_t* ends;
    if (shared_ != nullptr) {
        // The buffers of all the slots, then all their lists of ends.
        const auto index = static_cast<std::size_t>(&slot - slots_);
        bytes = shared_ + index * room;
        ends = reinterpret_cast<std::uint32_t*>(shared_ + kSlots * room) + index * endsRoom;
    } else {
        // realloc, not vector: a very long line grows its buffer in place where the C library
        // can, so it costs its own length and not twice that.
        bytes = static_cast<char*>(std::malloc(room));
        ends = static_cast<std::uint32_t*>(std::malloc(endsRoom * sizeof(std::uint32_t)));
        if (bytes == nullptr || ends == nullptr) {
            std::free(bytes);
            std::free(ends);
            return false;
        }
    }
    // The read-ahead past a full block; past a short one the looks are masked.
    std::memset(bytes + gap_ + blockSize_, 0, kReadAhead);
    // Only what a block of ordinary lines touches: the block, the end of the gap in front of it
    // (where what is kept goes), and the ends of lines about 60 bytes long.
    const std::size_t keptRoom = std::min<std::size_t>(gap_, 4096);
    Prefault(bytes + gap_ - keptRoom, keptRoom + blockSize_ + kReadAhead);
    Prefault(ends, blockSize_ / 60 * sizeof(std::uint32_t));
    slot.bytes = bytes;
    slot.room = room;
    slot.ends = ends;
    slot.endsRoom = endsRoom;
    return true;
}

bool LineReader::MakeRoomForEnds(Slot& slot, std::size_t wanted) noexcept {
    const std::size_t room = std::max(wanted, slot.endsRoom * 2);
    auto* more = static_cast<std::uint32_t*>(Grow(slot.ends, slot.endsRoom * sizeof(std::uint32_t),
                                                  room * sizeof(std::uint32_t)));
    if (more == nullptr) return false;
    slot.ends = more;
    slot.endsRoom = room;
    return true;
}

bool LineReader::WordRunsOn(const char* data, std::size_t size) const noexcept {
    // Such a word lies in the line open across both blocks: it holds no line end.
    char joined[2 * kMostWordLength];
    const std::size_t added = std::min(size, watchedWord_.size() - 1);
    std::memcpy(joined, producedTail_, producedTailSize_);
    std::memcpy(joined + producedTailSize_, data, added);
    const std::size_t at =
        std::string_view(joined, producedTailSize_ + added).find(watchedWord_);
    return at != std::string_view::npos && at < producedTailSize_;
}

void LineReader::KeepProducedTail(const char* data, std::size_t size) noexcept {
    const std::size_t wanted = watchedWord_.size() - 1;
    char joined[2 * kMostWordLength];
    const std::size_t added = std::min(size, wanted);
    std::memcpy(joined, producedTail_, producedTailSize_);
    std::memcpy(joined + producedTailSize_, data + size - added, added);
    const std::size_t kept = std::min(producedTailSize_ + added, wanted);
    std::memcpy(producedTail_, joined + producedTailSize_ + added - kept, kept);
    producedTailSize_ = kept;
}

void LineReader::Produce(Slot& slot) noexcept {
    slot.outOfMemory = !MakeReady(slot);
    if (slot.outOfMemory) return;
    char* data = slot.bytes + gap_;
    errno = 0;
    const std::size_t got = std::fread(data, 1, blockSize_, stream_);
    slot.size = got;
    slot.last = got < blockSize_;
    slot.error = slot.last && std::ferror(stream_) ? (errno != 0 ? errno : EIO) : 0;
    producedBytes_ += got;
    if (slot.last && slot.error == 0 && regularFile_) {
        // Cut behind the reader, or ahead of it (then the read simply stopped short).
        const std::uint64_t readTo = startOffset_ + producedBytes_;
        const auto sizeNow = RegularFileSize(stream_);
        slot.shrunk = !sizeNow || *sizeNow < readTo || readTo < sizeAtStart_;
    }
    // NextStart may look at the byte after a line's CR: past the data, it must not be an LF.
    data[got] = '\0';
    slot.pairedLineFeedFirst = producedCrLast_ && got > 0 && data[0] == '\n';

    LineScanCarry carry{producedCrLast_, wordInOpenLine_};
    if (!watchedWord_.empty() && got > 0 && WordRunsOn(data, got)) carry.wordInOpenLine = true;
    const LineScanWord word{watchedWord_.data(), watchedWord_.size()};
    std::size_t count = 0;
    // A stretch at a time, making room for its ends first.
    for (std::size_t from = 0; from < got; from += kScanStretch) {
        const std::size_t to = std::min(got, from + kScanStretch);
        const std::size_t wanted = count + (to - from) + kLineScanSlack;
        if (wanted > slot.endsRoom && !MakeRoomForEnds(slot, wanted)) {
            slot.outOfMemory = true;
            break;
        }
        count = ScanLineEnds(data, from, to, got, slot.ends, count, carry, word);
    }
    slot.endCount = count;
    slot.openLineHoldsWord = carry.wordInOpenLine;
    wordInOpenLine_ = carry.wordInOpenLine;
    if (got > 0) producedCrLast_ = data[got - 1] == '\r';
    if (!watchedWord_.empty()) KeepProducedTail(data, got);
}

bool LineReader::Read(std::size_t keepFrom, std::size_t& next) {
    if (eof_) return false;
    WaitForFollowing();
    Slot& block = Following();
    if (block.error != 0) throw FailureFromErrno(block.error, path_);
    if (block.outOfMemory) throw std::bad_alloc();
    if (block.shrunk) {
        throw Failure(ErrorNumber::InputPastEndOfFile,
                      path_ + " became shorter while it was read");
    }
    tailHoldsWord_ = block.openLineHoldsWord;
    if (next < keepFrom) {
        // The line not yet ended is given up: what follows of it starts the new data.
        next = keepFrom;
        afterLastEnd_ = std::max(afterLastEnd_, keepFrom);
    }

    const std::size_t kept = end_ - keepFrom;
    const std::size_t size = block.size;
    const bool paired = block.pairedLineFeedFirst;
    eof_ = block.last;
    if (kept <= gap_) {
        // What is kept goes right in front of the new block.
        char* moved = block.bytes + gap_ - kept;
        std::memcpy(moved, data_ + keepFrom, kept);
        data_ = moved;
    } else {
        // A line longer than the gap: the data held grows where it is, and that buffer then
        // goes with the new block's line ends.
        // The buffer grows before anything moves, so that a failure leaves the data held as
        // it was, for the report.
        Slot& held = Current();
        const std::size_t wanted = kept + size + kReadAhead;
        if (held.room < wanted) {
            const std::size_t room = std::max(wanted, held.room * 2);
            const std::size_t at = static_cast<std::size_t>(data_ - held.bytes);
            char* bigger = static_cast<char*>(Grow(held.bytes, held.room, room));
            if (bigger == nullptr) throw std::bad_alloc();
            held.bytes = bigger;
            held.room = room;
            data_ = held.bytes + at;
        }
        // A line gathered over many blocks is already in place from the second block on: not
        // every C library passes over a move onto itself, and one that moves it again for
        // every block makes a long line's reading cost grow with its square.
        if (data_ + keepFrom != held.bytes) std::memmove(held.bytes, data_ + keepFrom, kept);
        std::memcpy(held.bytes + kept, block.bytes + gap_, size);
        held.bytes[kept + size] = '\0';
        std::swap(held.bytes, block.bytes);
        std::swap(held.room, block.room);
        data_ = block.bytes;
    }
    // The slot given up is free for reading ahead again.
    current_ = (current_ + 1) % kSlots;
    if (helper_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            --ready_;
        }
        changed_.notify_all();
    }
    end_ = kept + size;
    bytesBeforeData_ += keepFrom;
    endsOffset_ = kept;
    endsGiven_ = false;
    next -= keepFrom;
    afterLastEnd_ -= keepFrom;
    if (paired) {
        // The LF ends the line that ended in the CR at the end of the block before.
        ++next;
        ++afterLastEnd_;
    }
    // The thread starts after the first block: a log of one block is read without one.
    if (!eof_ && mayUseThread_ && !helper_.joinable()) StartReadingAhead();
    return true;
}

LineReader::LineEnds LineReader::FindMore() noexcept {
    if (!endsGiven_) {
        endsGiven_ = true;
        const Slot& held = Current();
        if (held.endCount > 0) {
            afterLastEnd_ = NextStart(Place(held.ends[held.endCount - 1]) + endsOffset_);
            return {held.ends, held.endCount, endsOffset_};
        }
    }
    // At the end of the log, a last line without an ending ends there.
    if (eof_ && afterLastEnd_ < end_) {
        tailEnd_ = tailHoldsWord_ ? kWordFlag : 0;
        afterLastEnd_ = end_ + 1;
        return {&tailEnd_, 1, end_};
    }
    return {Current().ends, 0, 0};
}

}  // namespace logpellmark
