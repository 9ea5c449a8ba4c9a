// Block reading and line framing for the log: a block's line ends are found 64 bytes at a
// time, 16 at a time where the processor allows, into a list the caller then walks; no line is
// copied. Blocks of a regular file are read one ahead, on a thread of the reader's own.
#include "line_reader.h"

#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

#include "failure.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace logpellmark {

namespace {

// Line ends a 64-byte piece may add to the list: its own, and the two places written ahead.
constexpr std::size_t kEndsPerPiece = 64 + 2;

// Room kept in front of each block for what the caller keeps of the block before: a record's
// lines, unless a line is longer than this.
constexpr std::size_t kMostGap = 64 * 1024;

// Bit i of each mask set where p[i] is CR, LF, or the watched word's first byte with its last
// byte `span` places on.
struct ByteBits {
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t words;
};

ByteBits BytesIn64(const char* p, char first, char last, std::size_t span) noexcept {
    ByteBits found{0, 0, 0};
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i wordFirst = _mm_set1_epi8(first);
    const __m128i wordLast = _mm_set1_epi8(last);
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i later = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + span + 16 * i));
        const auto bits = [i](__m128i same) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(same)))
                   << (16 * i);
        };
        found.cr |= bits(_mm_cmpeq_epi8(bytes, cr));
        found.lf |= bits(_mm_cmpeq_epi8(bytes, lf));
        found.words |= bits(_mm_and_si128(_mm_cmpeq_epi8(bytes, wordFirst),
                                          _mm_cmpeq_epi8(later, wordLast)));
    }
#else
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (p[i] == '\r') found.cr |= bit;
        if (p[i] == '\n') found.lf |= bit;
        if (p[i] == first && p[i + span] == last) found.words |= bit;
    }
#endif
    return found;
}

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

std::uint32_t LowestBit(std::uint64_t mask) noexcept {
#if defined(__GNUC__)
    return static_cast<std::uint32_t>(__builtin_ctzll(mask));
#else
    std::uint32_t bit = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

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

bool IsRegularFile(std::FILE* stream) noexcept {
#ifdef _WIN32
    struct _stat64 status;
    return _fstat64(_fileno(stream), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat status;
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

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
    // With one processor the thread would only take turns with the caller.
    mayUseThread_ = IsRegularFile(stream_) && std::thread::hardware_concurrency() > 1;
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
        std::free(slot.bytes);
        std::free(slot.ends);
    }
}

void LineReader::Helper() {
    const auto mayFill = [this] { return ready_.load() < kSlots - 1 || stopping_.load(); };
    for (;;) {
        for (int i = 0; i < 4000 && !mayFill(); ++i) std::this_thread::yield();
        if (!mayFill()) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, mayFill);
        }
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
    const auto produced = [this] { return ready_.load() > 0; };
    for (int i = 0; i < 4000 && !produced(); ++i) std::this_thread::yield();
    if (!produced()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, produced);
    }
}

bool LineReader::MakeReady(Slot& slot) noexcept {
    if (slot.bytes != nullptr) return true;
    const std::size_t room = gap_ + blockSize_ + kReadAhead;
    // Room for a line end every 16 bytes to begin with; Produce makes more when a block needs it.
    const std::size_t endsRoom = blockSize_ / 16 + kEndsPerPiece;
    // realloc, not vector: a very long line grows its buffer in place where the C library can,
    // so it costs its own length and not twice that.
    auto* bytes = static_cast<char*>(std::malloc(room));
    auto* ends = static_cast<std::uint32_t*>(std::malloc(endsRoom * sizeof(std::uint32_t)));
    if (bytes == nullptr || ends == nullptr) {
        std::free(bytes);
        std::free(ends);
        return false;
    }
    // The read-ahead past a full block; past a short one the looks are masked.
    std::memset(bytes + gap_ + blockSize_, 0, kReadAhead);
    Prefault(bytes, room);
    Prefault(ends, endsRoom * sizeof(std::uint32_t));
    slot.bytes = bytes;
    slot.room = room;
    slot.ends = ends;
    slot.endsRoom = endsRoom;
    return true;
}

bool LineReader::MakeRoomForEnds(Slot& slot) noexcept {
    // A line end needs a byte: a block never has more ends than bytes.
    const std::size_t room = std::min(slot.endsRoom * 2, blockSize_ + kEndsPerPiece);
    auto* more = static_cast<std::uint32_t*>(std::realloc(slot.ends, room * sizeof(std::uint32_t)));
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

namespace {
// Writes the ends found in the 64 bytes at `base` from `count` on, marking each one whose line
// holds a word that starts at a place in `words`, or was open holding one already.
std::size_t WriteEndsMarkingWords(std::uint32_t* out, std::size_t count, std::uint32_t base,
                                  std::uint64_t ends, std::uint64_t words, std::uint32_t flag,
                                  bool& wordInOpenLine) noexcept {
    for (; ends != 0; ends &= ends - 1) {
        const std::uint32_t at = LowestBit(ends);
        const std::uint64_t before = (std::uint64_t{1} << at) - 1;
        const bool holds = wordInOpenLine || (words & before) != 0;
        words &= ~before;
        out[count++] = (base + at) | (holds ? flag : 0);
        wordInOpenLine = false;
    }
    if (words != 0) wordInOpenLine = true;
    return count;
}
}  // namespace

void LineReader::Produce(Slot& slot) noexcept {
    slot.outOfMemory = !MakeReady(slot);
    if (slot.outOfMemory) return;
    char* data = slot.bytes + gap_;
    errno = 0;
    const std::size_t got = std::fread(data, 1, blockSize_, stream_);
    slot.size = got;
    slot.last = got < blockSize_;
    slot.error = slot.last && std::ferror(stream_) ? (errno != 0 ? errno : EIO) : 0;
    // NextStart may look at the byte after a line's CR: past the data, it must not be an LF.
    data[got] = '\0';
    slot.pairedLineFeedFirst = producedCrLast_ && got > 0 && data[0] == '\n';

    const std::size_t wordLength = watchedWord_.size();
    const std::size_t span = wordLength == 0 ? 0 : wordLength - 1;
    bool wordInOpenLine = wordInOpenLine_;
    if (span != 0 && got > 0 && WordRunsOn(data, got)) wordInOpenLine = true;
    // Without a word, a pair of bytes that never stands: a CR that is also an LF.
    const char first = span != 0 ? watchedWord_.front() : '\r';
    const char last = span != 0 ? watchedWord_.back() : '\n';

    std::size_t count = 0;
    std::uint64_t crBefore = producedCrLast_ ? 1 : 0;
    for (std::size_t base = 0; base < got; base += 64) {
        if (count + kEndsPerPiece > slot.endsRoom && !MakeRoomForEnds(slot)) {
            slot.outOfMemory = true;
            break;
        }
        // May look past the data, into the read-ahead: masked below.
        const ByteBits bits = BytesIn64(data + base, first, last, span);
        // An LF right after a CR belongs to that CR's line end.
        std::uint64_t ends = bits.cr | (bits.lf & ~((bits.cr << 1) | crBefore));
        crBefore = bits.cr >> 63;
        const std::size_t held = got - base;
        if (held < 64) ends &= (std::uint64_t{1} << held) - 1;
        const auto place = static_cast<std::uint32_t>(base);

        // Words that end in the block; one that runs on into the next is found there.
        std::uint64_t words = bits.words;
        if (held < 64 + span) words &= held > span ? (std::uint64_t{1} << (held - span)) - 1 : 0;
        if ((words != 0) | wordInOpenLine) {
            std::uint64_t found = 0;
            for (; words != 0; words &= words - 1) {
                const std::size_t at = base + LowestBit(words);
                if (std::memcmp(data + at, watchedWord_.data(), wordLength) == 0) {
                    found |= words & (~words + 1);
                }
            }
            count = WriteEndsMarkingWords(slot.ends, count, place, ends, found, kWordFlag,
                                          wordInOpenLine);
            continue;
        }

        // Most 64-byte pieces hold one or two line ends: write two places unconditionally
        // (the list has room past its end) so the loop below rarely runs.
        slot.ends[count] = place + LowestBit(ends | kTopBit);
        count += ends != 0;
        ends &= ends - 1;
        slot.ends[count] = place + LowestBit(ends | kTopBit);
        count += ends != 0;
        ends &= ends - 1;
        while (ends != 0) {
            slot.ends[count++] = place + LowestBit(ends);
            ends &= ends - 1;
        }
    }
    slot.endCount = count;
    slot.openLineHoldsWord = wordInOpenLine;
    wordInOpenLine_ = wordInOpenLine;
    if (got > 0) producedCrLast_ = data[got - 1] == '\r';
    if (span != 0) KeepProducedTail(data, got);
}

bool LineReader::Read(std::size_t keepFrom, std::size_t& next) {
    if (eof_) return false;
    WaitForFollowing();
    Slot& block = Following();
    if (block.error != 0) throw FailureFromErrno(block.error, path_);
    if (block.outOfMemory) throw std::bad_alloc();
    tailHoldsWord_ = block.openLineHoldsWord;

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
        Slot& held = Current();
        std::memmove(held.bytes, data_ + keepFrom, kept);
        const std::size_t wanted = kept + size + kReadAhead;
        if (held.room < wanted) {
            const std::size_t room = std::max(wanted, held.room * 2);
            char* bigger = static_cast<char*>(std::realloc(held.bytes, room));
            if (bigger == nullptr) throw std::bad_alloc();
            held.bytes = bigger;
            held.room = room;
        }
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
