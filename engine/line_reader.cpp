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
constexpr std::size_t kStretch = 16 * 1024;

struct EndBits {
    std::uint64_t cr;
    std::uint64_t lf;
};

// Bit i set where p[i] is CR, and where it is LF, for the 64 bytes from p.
EndBits LineEndsIn64(const char* p) noexcept {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    EndBits bits{0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        bits.cr |= static_cast<std::uint64_t>(
                       static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))))
                   << (16 * i);
        bits.lf |= static_cast<std::uint64_t>(
                       static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
                   << (16 * i);
    }
    return bits;
#else
    EndBits bits{0, 0};
    for (int i = 0; i < 64; ++i) {
        if (p[i] == '\r') bits.cr |= std::uint64_t{1} << i;
        if (p[i] == '\n') bits.lf |= std::uint64_t{1} << i;
    }
    return bits;
#endif
}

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

LineReader::LineReader(std::FILE* stream, std::string path, std::size_t blockSize)
    : stream_(stream), path_(std::move(path)), capacity_(std::max<std::size_t>(blockSize, 16)) {
    // realloc, not vector: a very long line grows the buffer in place where the C library can,
    // so it costs its own length and not twice that.
    buffer_ = static_cast<char*>(std::malloc(capacity_ + kSlack));
    ends_ = static_cast<std::size_t*>(std::malloc(kStretch * sizeof(std::size_t)));
    if (buffer_ == nullptr || ends_ == nullptr) {
        std::free(buffer_);
        std::free(ends_);
        throw std::bad_alloc();
    }
}

LineReader::~LineReader() {
    std::free(buffer_);
    std::free(ends_);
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
    std::size_t count = 0;
    std::uint64_t crBefore = crBeforeScanned_ ? 1 : 0;
    for (std::size_t base = scanned_; base < stop; base += 64) {
        const EndBits bits = LineEndsIn64(buffer_ + base);
        // An LF right after a CR belongs to that CR's line end.
        std::uint64_t ends = bits.cr | (bits.lf & ~((bits.cr << 1) | crBefore));
        crBefore = bits.cr >> 63;
        const std::size_t held = stop - base;
        if (held < 64) {
            ends &= (std::uint64_t{1} << held) - 1;
            crBefore = (bits.cr >> (held - 1)) & 1;
        }
        while (ends != 0) {
            ends_[count++] = base + static_cast<std::size_t>(LowestBit(ends));
            ends &= ends - 1;
        }
    }
    nextEnd_ = 0;
    endCount_ = count;
    scanned_ = stop;
    crBeforeScanned_ = crBefore != 0;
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

std::string_view LineReader::RecentLine(std::uint64_t number) const noexcept {
    if (number == linesRead_ && lastStart_ != kNone) return {buffer_ + lastStart_, lastLength_};
    if (number + 1 == linesRead_ && previousStart_ != kNone) {
        return {buffer_ + previousStart_, previousLength_};
    }
    return {};
}

std::string_view LineReader::NextLineSlow() {
    SkipLineFeedAfterCarriageReturn();
    std::size_t start = pos_;
    for (;;) {
        if (nextEnd_ < endCount_) {
            const std::size_t lineEnd = ends_[nextEnd_++];
            pos_ = lineEnd + 1;
            if (buffer_[lineEnd] == '\r') {
                if (pos_ < end_) {
                    pos_ += buffer_[pos_] == '\n';
                } else {
                    lineFeedMayFollow_ = true;
                }
            }
            return Returned(start, lineEnd - start);
        }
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
