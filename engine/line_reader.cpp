// Block reading and line framing for the log: line ends are found 64 bytes at a time, 16 at a
// time where the processor allows, into a short list the reader then walks; no line is copied.
#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "failure.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace logpellmark {

namespace {

// The buffer has this much room past its capacity, so a 64-byte look never reads past it.
constexpr std::size_t kSlack = 64;
// How much data one search for line ends covers; bounds the list of ends.
constexpr std::size_t kStretch = 4 * 1024;

// Room for the marks of two stretches: those of a line begun in the last one, and the new.
constexpr std::size_t kMarkRoom = 2 * kStretch;

// Bit i of each mask set where p[i] is CR, LF, the first and the second byte looked for.
struct ByteBits {
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t first;
    std::uint64_t second;
};

ByteBits BytesIn64(const char* p, char first, char second) noexcept {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i b1 = _mm_set1_epi8(first);
    const __m128i b2 = _mm_set1_epi8(second);
    const auto bits = [](__m128i a, __m128i b, int i) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))))
               << (16 * i);
    };
    ByteBits found{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        found.cr |= bits(bytes, cr, i);
        found.lf |= bits(bytes, lf, i);
        found.first |= bits(bytes, b1, i);
        found.second |= bits(bytes, b2, i);
    }
    return found;
#else
    ByteBits found{0, 0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (p[i] == '\r') found.cr |= bit;
        if (p[i] == '\n') found.lf |= bit;
        if (p[i] == first) found.first |= bit;
        if (p[i] == second) found.second |= bit;
    }
    return found;
#endif
}

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

int LowestBit(std::uint64_t mask) noexcept {
#if defined(__GNUC__)
    return __builtin_ctzll(mask);
#else
    int bit = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

}  // namespace

LineReader::LineReader(std::FILE* stream, std::string path, std::size_t blockSize,
                       std::string_view watchedWord)
    : stream_(stream),
      path_(std::move(path)),
      capacity_(std::max<std::size_t>(blockSize, 16)),
      watchedWord_(watchedWord.size() >= 2 ? watchedWord : std::string_view()) {
    // realloc, not vector: a very long line grows the buffer in place where the C library can,
    // so it costs its own length and not twice that.
    buffer_ = static_cast<char*>(std::malloc(capacity_ + kSlack));
    ends_ = static_cast<std::size_t*>(std::malloc((kStretch + 2) * sizeof(std::size_t)));
    marks_ = watchedWord_.empty()
                 ? nullptr
                 : static_cast<std::size_t*>(std::malloc(kMarkRoom * sizeof(std::size_t)));
    if (buffer_ == nullptr || ends_ == nullptr || (marks_ == nullptr && !watchedWord_.empty())) {
        std::free(buffer_);
        std::free(ends_);
        std::free(marks_);
        throw std::bad_alloc();
    }
}

LineReader::~LineReader() {
    std::free(buffer_);
    std::free(ends_);
    std::free(marks_);
}

std::size_t LineReader::OldestKept() const noexcept {
    if (previousStart_ != kNone) return previousStart_;
    if (lastStart_ != kNone) return lastStart_;
    return pos_;
}

bool LineReader::Fill(std::size_t keepFrom) {
    if (eof_) return false;
    if (keepFrom > 0) {
        // Only reached once every line end found has been used, so the list is empty.
        std::memmove(buffer_, buffer_ + keepFrom, end_ - keepFrom);
        const auto shift = [keepFrom](std::size_t& at) { at = at == kNone ? kNone : at - keepFrom; };
        end_ -= keepFrom;
        pos_ -= keepFrom;
        scanned_ -= keepFrom;
        shift(lastStart_);
        shift(previousStart_);
        nextEnd_ = endCount_ = 0;
        std::size_t kept = 0;
        for (std::size_t i = nextMark_; i < markCount_; ++i) {
            if (marks_[i] >= keepFrom) marks_[kept++] = marks_[i] - keepFrom;
        }
        nextMark_ = 0;
        markCount_ = kept;
        marksLostBefore_ = marksLostBefore_ > keepFrom ? marksLostBefore_ - keepFrom : 0;
        bytesBeforeBuffer_ += keepFrom;
    }
    if (end_ == capacity_) {
        const std::size_t grown = capacity_ * 2;
        char* bigger = static_cast<char*>(std::realloc(buffer_, grown + kSlack));
        if (bigger == nullptr) throw std::bad_alloc();
        buffer_ = bigger;
        capacity_ = grown;
    }
    const std::size_t wanted = capacity_ - end_;
    errno = 0;
    const std::size_t got = std::fread(buffer_ + end_, 1, wanted, stream_);
    end_ += got;
    if (got < wanted) {
        if (std::ferror(stream_)) throw FailureFromErrno(errno != 0 ? errno : EIO, path_);
        eof_ = true;
    }
    return got > 0;
}

void LineReader::FindLineEnds() noexcept {
    const std::size_t stop = std::min(end_, scanned_ + kStretch);
    const bool watching = !watchedWord_.empty();
    const char first = watching ? watchedWord_[0] : '\r';
    const char second = watching ? watchedWord_[1] : '\r';
    if (watching) {
        // Marks before the line being read are of no more use.
        std::size_t kept = 0;
        for (std::size_t i = nextMark_; i < markCount_; ++i) {
            if (marks_[i] >= pos_) marks_[kept++] = marks_[i];
        }
        nextMark_ = 0;
        markCount_ = kept;
        if (markCount_ + (stop - scanned_) > kMarkRoom) {
            // Only a line of many stretches gets here: its marks are dropped, and asking about
            // it falls back to a plain search.
            markCount_ = 0;
            marksLostBefore_ = stop;
        }
    }
    std::size_t count = 0;
    std::uint64_t crBefore = crBeforeScanned_ ? 1 : 0;
    for (std::size_t base = scanned_; base < stop; base += 64) {
        const ByteBits bits = BytesIn64(buffer_ + base, first, second);
        // An LF right after a CR belongs to that CR's line end.
        std::uint64_t ends = bits.cr | (bits.lf & ~((bits.cr << 1) | crBefore));
        crBefore = bits.cr >> 63;
        const std::size_t held = stop - base;
        // The pair's first byte with the second after it. At the last place looked at, the
        // byte after is not known yet: that place is marked and checked in full later.
        std::uint64_t lastPlace = std::uint64_t{1} << 63;
        std::uint64_t inside = ~std::uint64_t{0};
        if (held < 64) {
            lastPlace = std::uint64_t{1} << (held - 1);
            inside = (lastPlace << 1) - 1;
            ends &= inside;
            crBefore = (bits.cr >> (held - 1)) & 1;
        }
        std::uint64_t marks = bits.first & ((bits.second >> 1) | lastPlace) & inside;
        // Most 64-byte stretches hold one or two line ends: write two places unconditionally
        // (the list has room past its end) so the loop below rarely runs.
        ends_[count] = base + static_cast<std::size_t>(LowestBit(ends | kTopBit));
        count += ends != 0;
        ends &= ends - 1;
        ends_[count] = base + static_cast<std::size_t>(LowestBit(ends | kTopBit));
        count += ends != 0;
        ends &= ends - 1;
        while (ends != 0) {
            ends_[count++] = base + static_cast<std::size_t>(LowestBit(ends));
            ends &= ends - 1;
        }
        if (watching) {
            while (marks != 0) {
                marks_[markCount_++] = base + static_cast<std::size_t>(LowestBit(marks));
                marks &= marks - 1;
            }
        }
    }
    nextEnd_ = 0;
    endCount_ = count;
    scanned_ = stop;
    crBeforeScanned_ = crBefore != 0;
}

bool LineReader::LastLineHasWatchedWordSlow() noexcept {
    if (watchedWord_.empty() || lastStart_ == kNone) return false;
    const std::string_view line(buffer_ + lastStart_, lastLength_);
    if (lastStart_ < marksLostBefore_) return line.find(watchedWord_) != std::string_view::npos;
    const std::size_t lineEnd = lastStart_ + lastLength_;
    while (nextMark_ < markCount_ && marks_[nextMark_] < lastStart_) ++nextMark_;
    for (std::size_t i = nextMark_; i < markCount_ && marks_[i] < lineEnd; ++i) {
        const std::size_t at = marks_[i];
        if (lineEnd - at >= watchedWord_.size() &&
            std::memcmp(buffer_ + at, watchedWord_.data(), watchedWord_.size()) == 0) {
            return true;
        }
    }
    return false;
}

void LineReader::SkipLineFeedAfterCarriageReturn() {
    if (!lineFeedMayFollow_) return;
    if (pos_ == end_) Fill(OldestKept());
    // That LF is no line end of its own: the search for ends already knew the CR before it.
    if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
    lineFeedMayFollow_ = false;
}

bool LineReader::AtEndSlow() {
    SkipLineFeedAfterCarriageReturn();
    while (pos_ == end_) {
        if (!Fill(OldestKept())) return true;
    }
    return false;
}

std::string_view LineReader::NextLineSlow() {
    SkipLineFeedAfterCarriageReturn();
    std::size_t start = pos_;
    for (;;) {
        if (nextEnd_ < endCount_) return TakeLineToNextEnd(start);
        if (scanned_ < end_) {
            FindLineEnds();
            continue;
        }
        if (eof_) {
            // The last line of the log, without an ending.
            pos_ = end_;
            return Returned(start, end_ - start);
        }
        const std::size_t keepFrom = OldestKept();
        Fill(keepFrom);
        start -= keepFrom;
    }
}

}  // namespace logpellmark
