// Block reading and line framing for the log: each byte is looked at once, 16 at a time where
// the processor allows, and no line is copied.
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

// Bit i set when p[i] is CR or LF, for the 64 bytes from p.
std::uint64_t LineEndsIn64(const char* p) noexcept {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends)))
                << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        if (p[i] == '\r' || p[i] == '\n') mask |= std::uint64_t{1} << i;
    }
    return mask;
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
    if (buffer_ == nullptr) throw std::bad_alloc();
}

LineReader::~LineReader() { std::free(buffer_); }

std::size_t LineReader::OldestKept() const noexcept {
    if (previousStart_ != kNone) return previousStart_;
    if (lastStart_ != kNone) return lastStart_;
    return pos_;
}

bool LineReader::Fill(std::size_t keepFrom) {
    if (eof_) return false;
    if (keepFrom > 0) {
        std::memmove(buffer_, buffer_ + keepFrom, end_ - keepFrom);
        const auto shift = [keepFrom](std::size_t& at) { at = at == kNone ? kNone : at - keepFrom; };
        end_ -= keepFrom;
        pos_ -= keepFrom;
        shift(lastStart_);
        shift(previousStart_);
        if (maskBase_ < keepFrom) {
            // Every end still marked lies at or after pos_, so none is shifted out.
            const std::size_t drop = keepFrom - maskBase_;
            endMask_ = drop >= 64 ? 0 : endMask_ >> drop;
            maskBase_ = keepFrom;
        }
        maskBase_ -= keepFrom;
        scanNext_ = std::max(scanNext_, keepFrom) - keepFrom;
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

void LineReader::SkipLineFeedAfterCarriageReturn() {
    if (!lineFeedMayFollow_) return;
    if (pos_ == end_) Fill(OldestKept());
    if (pos_ < end_ && buffer_[pos_] == '\n') ConsumeTo(pos_ + 1);
    lineFeedMayFollow_ = false;
}

bool LineReader::AtEnd() {
    SkipLineFeedAfterCarriageReturn();
    while (pos_ == end_) {
        if (!Fill(OldestKept())) return true;
    }
    return false;
}

std::size_t LineReader::FindLineEnd() noexcept {
    for (;;) {
        if (endMask_ != 0) return maskBase_ + LowestBit(endMask_);
        if (scanNext_ >= end_) return end_;
        maskBase_ = scanNext_;
        const std::size_t held = end_ - maskBase_;
        endMask_ = LineEndsIn64(buffer_ + maskBase_);
        if (held < 64) {
            // Bytes past the data are not the log's; the next look starts where data will come.
            endMask_ &= (std::uint64_t{1} << held) - 1;
            scanNext_ = end_;
        } else {
            scanNext_ = maskBase_ + 64;
        }
    }
}

void LineReader::ConsumeTo(std::size_t at) noexcept {
    pos_ = at;
    if (at >= scanNext_) {
        endMask_ = 0;
        scanNext_ = at;
    } else if (at > maskBase_) {
        endMask_ &= ~std::uint64_t{0} << (at - maskBase_);
    }
}

std::string_view LineReader::Returned(std::size_t start, std::size_t length) noexcept {
    previousStart_ = lastStart_;
    previousLength_ = lastLength_;
    lastStart_ = start;
    lastLength_ = length;
    ++linesRead_;
    return {buffer_ + start, length};
}

std::string_view LineReader::RecentLine(std::uint64_t number) const noexcept {
    if (number == linesRead_ && lastStart_ != kNone) return {buffer_ + lastStart_, lastLength_};
    if (number + 1 == linesRead_ && previousStart_ != kNone) {
        return {buffer_ + previousStart_, previousLength_};
    }
    return {};
}

std::string_view LineReader::NextLine() {
    SkipLineFeedAfterCarriageReturn();
    std::size_t start = pos_;
    for (;;) {
        const std::size_t lineEnd = FindLineEnd();
        if (lineEnd < end_) {
            std::size_t next = lineEnd + 1;
            if (buffer_[lineEnd] == '\r') {
                if (next < end_) {
                    if (buffer_[next] == '\n') ++next;
                } else {
                    lineFeedMayFollow_ = true;
                }
            }
            ConsumeTo(next);
            return Returned(start, lineEnd - start);
        }
        if (eof_) {
            // The last line of the log, without an ending.
            ConsumeTo(end_);
            return Returned(start, end_ - start);
        }
        const std::size_t keepFrom = OldestKept();
        Fill(keepFrom);
        start -= keepFrom;
    }
}

}  // namespace logpellmark
