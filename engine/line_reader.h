// Reads a log as lines of bytes in large blocks: CR LF, LF and a lone CR each end a line,
// and a last line without an ending is still a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace logpellmark {

class LineReader {
public:
    static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

    // Reads from `stream`, which stays the caller's; `path` names it in failures. A watched
    // word (two bytes or more) is looked for in the same pass that finds the line ends, so that
    // LastLineHasWatchedWord costs next to nothing.
    LineReader(std::FILE* stream, std::string path, std::size_t blockSize = kDefaultBlockSize,
               std::string_view watchedWord = {});
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Whether no line is left. May read; throws Failure when reading fails.
    bool AtEnd() {
        if (pos_ < end_ && !lineFeedMayFollow_) return false;
        return AtEndSlow();
    }

    // The next line, without its ending. Call only when AtEnd() is false. Throws Failure
    // when reading fails. The view is valid until the next call to AtEnd or NextLine.
    std::string_view NextLine() {
        // The usual case: the line's end is already known.
        if (nextEnd_ < endCount_ && !lineFeedMayFollow_) return TakeLineToNextEnd(pos_);
        return NextLineSlow();
    }

    // How many lines NextLine has returned; the last one has this number.
    std::uint64_t LinesRead() const noexcept { return linesRead_; }

    // Line `number` again, while it is one of the last two returned (the reader keeps both
    // in its buffer, though reading may move them); empty for any other number.
    std::string_view RecentLine(std::uint64_t number) const noexcept {
        if (number == linesRead_ && lastStart_ != kNone) return {buffer_ + lastStart_, lastLength_};
        if (number + 1 == linesRead_ && previousStart_ != kNone) {
            return {buffer_ + previousStart_, previousLength_};
        }
        return {};
    }

    // Whether the line NextLine returned last holds the watched word.
    bool LastLineHasWatchedWord() noexcept {
        while (nextMark_ < markCount_ && marks_[nextMark_] < lastStart_) ++nextMark_;
        const bool noMarkInLine =
            nextMark_ == markCount_ || marks_[nextMark_] >= lastStart_ + lastLength_;
        if (noMarkInLine && lastStart_ >= marksLostBefore_) return false;
        return LastLineHasWatchedWordSlow();
    }

    // Bytes of the log taken so far, line endings included.
    std::uint64_t BytesConsumed() const noexcept { return bytesBeforeBuffer_ + pos_; }

private:
    bool AtEndSlow();
    bool LastLineHasWatchedWordSlow() noexcept;
    std::string_view NextLineSlow();
    // Reads more of the log behind the data held, first dropping what lies before `keepFrom`
    // (and growing the buffer when a line fills it). False at the end of the log.
    bool Fill(std::size_t keepFrom);
    void SkipLineFeedAfterCarriageReturn();
    // Finds the line ends in the next stretch of data not yet looked at.
    void FindLineEnds() noexcept;
    std::size_t OldestKept() const noexcept;

    // The line from `start` to the next line end found, which there must be.
    std::string_view TakeLineToNextEnd(std::size_t start) noexcept {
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

    std::string_view Returned(std::size_t start, std::size_t length) noexcept {
        previousStart_ = lastStart_;
        previousLength_ = lastLength_;
        lastStart_ = start;
        lastLength_ = length;
        ++linesRead_;
        return {buffer_ + start, length};
    }

    std::FILE* stream_;
    std::string path_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t pos_ = 0;   // start of the next line
    std::size_t end_ = 0;   // end of the data held

    // Where the lines end (a CR, or an LF not right after a CR), found a stretch at a time
    // ahead of pos_: ends_[nextEnd_ .. endCount_) are still to come.
    std::size_t* ends_ = nullptr;
    std::size_t nextEnd_ = 0;
    std::size_t endCount_ = 0;
    std::size_t scanned_ = 0;  // the data before this has been looked at
    bool crBeforeScanned_ = false;

    // Places where the watched word's first two bytes stand, found with the line ends:
    // marks_[nextMark_ .. markCount_) lie at or after the start of the line being read.
    std::string watchedWord_;
    std::size_t* marks_ = nullptr;
    std::size_t nextMark_ = 0;
    std::size_t markCount_ = 0;
    std::size_t marksLostBefore_ = 0;  // too many marks to keep stood before this place

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lastStart_ = kNone;      // the line returned last
    std::size_t lastLength_ = 0;
    std::size_t previousStart_ = kNone;  // the line returned before it
    std::size_t previousLength_ = 0;
    std::uint64_t linesRead_ = 0;
    std::uint64_t bytesBeforeBuffer_ = 0;
    bool eof_ = false;
    bool lineFeedMayFollow_ = false;  // the last line ended in CR at the end of the data held
};

}  // namespace logpellmark
