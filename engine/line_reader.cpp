// Block reading and line framing for the log: one search per byte at most, no copy per line.
#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "failure.h"

namespace logpellmark {

LineReader::LineReader(std::FILE* stream, std::string path, std::size_t blockSize)
    : stream_(stream), path_(std::move(path)), capacity_(std::max<std::size_t>(blockSize, 16)) {
    // realloc, not vector: a very long line grows the buffer in place where the C library can,
    // so it costs its own length and not twice that.
    buffer_ = static_cast<char*>(std::malloc(capacity_));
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
        nextCr_ = nextCr_ > keepFrom ? nextCr_ - keepFrom : 0;
        nextLf_ = nextLf_ > keepFrom ? nextLf_ - keepFrom : 0;
        bytesBeforeBuffer_ += keepFrom;
    }
    if (end_ == capacity_) {
        const std::size_t grown = capacity_ * 2;
        char* bigger = static_cast<char*>(std::realloc(buffer_, grown));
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
    if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
    lineFeedMayFollow_ = false;
}

bool LineReader::AtEnd() {
    SkipLineFeedAfterCarriageReturn();
    while (pos_ == end_) {
        if (!Fill(OldestKept())) return true;
    }
    return false;
}

std::size_t LineReader::Find(char byte, std::size_t from, std::size_t& cache) const noexcept {
    std::size_t start = std::max(from, cache);
    if (start < end_ && buffer_[start] == byte) return start;
    const void* hit = std::memchr(buffer_ + start, byte, end_ - start);
    cache = hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_) : end_;
    return cache;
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
        const std::size_t lineEnd = std::min(Find('\n', start, nextLf_), Find('\r', start, nextCr_));
        if (lineEnd < end_) {
            pos_ = lineEnd + 1;
            if (buffer_[lineEnd] == '\r') {
                if (pos_ < end_) {
                    if (buffer_[pos_] == '\n') ++pos_;
                } else {
                    lineFeedMayFollow_ = true;
                }
            }
            return Returned(start, lineEnd - start);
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
