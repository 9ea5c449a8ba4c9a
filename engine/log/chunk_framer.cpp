// Framing one chunk of a log: its line ends found, then its lines walked the two ways they can
// be read until the ways meet, and the rest once.
#include "chunk_framer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "line_scan.h"

namespace logpellmark {

namespace {

// How much of a chunk the line-end search covers at a time, making room for its ends first;
// and, past the chunk's own bytes, how much more it looks at until the line after them ends.
constexpr std::size_t kScanStretch = 16 * 1024;
constexpr std::size_t kLookAheadStretch = 1024;


std::size_t RoundUp64(std::size_t size) noexcept { return (size + 63) / 64 * 64; }

// The first line that starts at or after `bytes.ownedFrom`: the line running into it ends
// first. At or past ownedTo when the chunk holds no line start.
std::size_t FirstStartOf(const ChunkBytes& bytes) noexcept {
    const char* const data = bytes.data;
    const std::size_t from = bytes.ownedFrom;
    if (from == 0) return 0;
    const char before = data[from - 1];
    if (before == '\n') return from;
    if (before == '\r') return from + (from < bytes.dataEnd && data[from] == '\n');
    std::size_t at = from;
    while (at < bytes.dataEnd && data[at] != '\r' && data[at] != '\n') ++at;
    if (at >= bytes.dataEnd) return bytes.dataEnd;
    return at + 1 + (data[at] == '\r' && at + 1 < bytes.dataEnd && data[at + 1] == '\n');
}

// What every walk of a chunk refuses: a line longer than kLongestChunkLine read as a header,
// and a header whose information line is that long or runs on past the data held. The line
// is left, with all that follows, to the reader of long lines.
struct RefusingLongLines {
    static constexpr bool kRefuses = true;

    bool Refuses(std::size_t at, std::size_t start, std::size_t end) const noexcept {
        if (end - start > kLongestChunkLine) return true;
        const char first = data[start];
        if (!BeginsWithDigit({&first, 1}) || LineReader::HoldsWord(ends[at])) return false;
        if (at + 1 >= endCount) return true;
        const std::size_t nextStart = end + 1 + (data[end] == '\r' && data[end + 1] == '\n');
        return LineReader::Place(ends[at + 1]) - nextStart > kLongestChunkLine;
    }

    const char* data;
    const std::uint32_t* ends;
    std::size_t endCount;
};

// Keeps every yield and record in the chunk's lists; ends the walk when a list is full. Where
// no line is longer than a chunk frames, only the last lines held can be refused.
template <bool kRefusing>
struct KeepingSink : RefusingLongLines {
    static constexpr bool kRefuses = kRefusing;

    bool Yield(std::size_t start) noexcept {
        if (*yieldCount == yieldsRoom) {
            *yieldsShort = true;
            return true;
        }
        yields[(*yieldCount)++] = static_cast<std::uint32_t>(start);
        return false;
    }
    bool Record(const LineWalk& walk, std::size_t at, bool considered) noexcept {
        if (*recordCount == recordsRoom) {
            *recordsShort = true;
            return true;
        }
        records[(*recordCount)++] = {static_cast<std::uint32_t>(walk.header.start),
                                     static_cast<std::uint32_t>(walk.header.length),
                                     static_cast<std::uint32_t>(walk.information.start),
                                     static_cast<std::uint32_t>(walk.information.length),
                                     static_cast<std::uint32_t>(at),
                                     static_cast<std::uint32_t>(walk.station.start),
                                     static_cast<std::uint32_t>(walk.station.length),
                                     considered};
        return false;
    }

    std::uint32_t* yields;
    std::size_t yieldsRoom;
    std::size_t* yieldCount;
    bool* yieldsShort;
    ChunkRecord* records;
    std::size_t recordsRoom;
    std::size_t* recordCount;
    bool* recordsShort;
};

// Keeps nothing, and stops at the yield numbered `stopAt`.
struct CountingSink : RefusingLongLines {
    bool Yield(std::size_t) noexcept { return yields++ == stopAt; }
    bool Record(const LineWalk&, std::size_t, bool) noexcept { return false; }

    std::size_t stopAt;
    std::size_t yields = 0;
};

}  // namespace

ChunkFrames::ChunkFrames(std::size_t chunkBytes)
    // Room to begin with: a line end every 24 bytes, a considered record every 64 and a record
    // handed over every 256; a log of shorter lines, or of more records wanted, makes more.
    : endsRoom_(chunkBytes / 24 + kScanStretch + kLineScanSlack),
      recordsRoom_(chunkBytes / 256 + 64),
      yieldsRoom_(chunkBytes / 64 + 64),
      stagedRoom_(chunkBytes / 8 + 4096),
      ends_(new std::uint32_t[endsRoom_]),
      records_(new ChunkRecord[recordsRoom_]),
      yields_(new std::uint32_t[yieldsRoom_]),
      staged_(new char[stagedRoom_]) {}

void ChunkFrames::Grow() {
    if (endsShort_) {
        ends_.reset();
        ends_.reset(new std::uint32_t[endsRoom_ * 2]);
        endsRoom_ *= 2;
    }
    if (recordsShort_) {
        records_.reset();
        records_.reset(new ChunkRecord[recordsRoom_ * 2]);
        recordsRoom_ *= 2;
    }
    if (yieldsShort_) {
        yields_.reset();
        yields_.reset(new std::uint32_t[yieldsRoom_ * 2]);
        yieldsRoom_ *= 2;
    }
    if (stagedShort_) {
        staged_.reset();
        staged_.reset(new char[stagedRoom_ * 2]);
        stagedRoom_ *= 2;
    }
}

std::size_t ChunkFrames::NextStart(std::size_t end) const noexcept {
    const char* const data = bytes_.data;
    return end + 1 + (data[end] == '\r' && data[end + 1] == '\n');
}

std::size_t ChunkFrames::LineStart(std::size_t line) const noexcept {
    return line == 0 ? firstStart_ : NextStart(LineReader::Place(ends_[line - 1]));
}

std::size_t ChunkFrames::LineEnd(std::size_t line) const noexcept {
    return LineReader::Place(ends_[line]);
}

bool ChunkFrames::Candidate(std::size_t line) const noexcept {
    if (line >= endCount_) return false;
    const char first = bytes_.data[LineStart(line)];
    return BeginsWithDigit({&first, 1}) && !LineReader::HoldsWord(ends_[line]);
}

bool ChunkFrames::Scan(const ChunkBytes& bytes) noexcept {
    const LineScanWord word{kNotHeaderWord.data(), kNotHeaderWord.size()};
    LineScanCarry carry;
    std::size_t count = 0;
    std::size_t at = firstStart_;
    const auto scanTo = [&](std::size_t to) {
        if (count + (to - at) + kLineScanSlack > endsRoom_) {
            endsShort_ = true;
            return false;
        }
        count = ScanLineEnds(bytes.data, at, to, bytes.dataEnd, ends_.get(), count, carry, word);
        at = to;
        return true;
    };
    const std::size_t ownedEnd = std::min(bytes.dataEnd, at + RoundUp64(bytes.ownedTo - at));
    while (at < ownedEnd) {
        if (!scanTo(std::min(ownedEnd, at + kScanStretch))) return false;
    }
    // On until the line after the chunk's last one has ended too.
    const auto pastOwned = [&] {
        return count >= 2 &&
               NextStart(LineReader::Place(ends_[count - 2])) >= bytes.ownedTo;
    };
    while (at < bytes.dataEnd && !pastOwned()) {
        if (!scanTo(std::min(bytes.dataEnd, at + kLookAheadStretch))) return false;
    }
    // A CR as the last byte held may be the first of a CR LF.
    if (count > 0 && LineReader::Place(ends_[count - 1]) + 1 == bytes.dataEnd &&
        bytes.data[bytes.dataEnd - 1] == '\r') {
        --count;
    }
    endCount_ = count;
    // The chunk's lines: those that start before ownedTo; the last may run on past the data.
    if (count > 0 && NextStart(LineReader::Place(ends_[count - 1])) >= bytes.ownedTo) {
        const std::uint32_t* const ends = ends_.get();
        const std::uint32_t* const last = std::partition_point(
            ends, ends + count,
            [&](std::uint32_t end) { return NextStart(LineReader::Place(end)) < bytes.ownedTo; });
        lineCount_ = static_cast<std::size_t>(last - ends) + 1;
    } else {
        lineCount_ = count + 1;
    }
    secondStart_ = count > 0 ? NextStart(LineReader::Place(ends_[0])) : bytes.dataEnd;
    // A line is no longer than the distance from the end before it to its own end.
    std::uint32_t longest = 0;
    std::uint32_t before = static_cast<std::uint32_t>(firstStart_);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t end = LineReader::Place(ends_[i]);
        longest = std::max(longest, end - before);
        before = end;
    }
    longLines_ = longest > kLongestChunkLine;
    return true;
}

bool ChunkFrames::WalkSegment(std::size_t from, std::size_t to, ChunkSegment& segment) noexcept {
    segment = ChunkSegment{};
    segment.firstLine = from;
    segment.endLine = from;
    segment.recordsBegin = segment.recordsEnd = recordCount_;
    segment.yieldsBegin = segment.yieldsEnd = yieldCount_;
    if (from >= to) {
        segment.firstStart = segment.endStart = from <= endCount_ ? LineStart(from) : 0;
        return true;
    }
    segment.firstStart = LineStart(from);
    LineWalk& walk = segment.walk;
    walk.next = LineStart(from);
    const RefusingLongLines refusing{bytes_.data, ends_.get(), endCount_};
    KeepingSink<true> sink{refusing,     yields_.get(),  yieldsRoom_,   &yieldCount_,
                           &yieldsShort_, records_.get(), recordsRoom_, &recordCount_,
                           &recordsShort_};
    std::size_t at = from;
    const std::size_t walkedTo = std::min(to, endCount_);
    WalkEnd end = WalkEnd::ListEnd;
    // Every line but the last held has its information line held too: none is refused.
    const std::size_t safeTo = longLines_ || endCount_ == 0 ? from : std::min(walkedTo, endCount_ - 1);
    if (at < safeTo) {
        KeepingSink<false> plain{refusing,     yields_.get(),  yieldsRoom_,   &yieldCount_,
                                 &yieldsShort_, records_.get(), recordsRoom_, &recordCount_,
                                 &recordsShort_};
        end = WalkLines(bytes_.data, ends_.get(), safeTo, 0, at, walk, *rules_, plain);
    }
    if (end == WalkEnd::ListEnd) {
        end = WalkLines(bytes_.data, ends_.get(), walkedTo, 0, at, walk, *rules_, sink);
    }
    if (yieldsShort_ || recordsShort_) return false;
    if (end == WalkEnd::ListEnd && at < to) {
        // The chunk's last line runs on past the data held; it is read as a header (its
        // header would have been refused).
        end = WalkEnd::Refused;
    } else if (end == WalkEnd::ListEnd && walk.wantInformation && to == lineCount_ &&
               at < endCount_) {
        // The information line of the chunk's last header is the first line after the chunk.
        end = WalkLines(bytes_.data, ends_.get(), at + 1, 0, at, walk, *rules_, sink);
        if (yieldsShort_ || recordsShort_) return false;
    }
    segment.end = end;
    segment.endLine = at;
    segment.endStart = LineStart(at);
    segment.recordsEnd = recordCount_;
    segment.yieldsEnd = yieldCount_;
    return true;
}

bool ChunkFrames::Stage() noexcept {
    const char* const data = bytes_.data;
    std::size_t size = 0;
    for (std::size_t r = 0; r < recordCount_; ++r) {
        size += records_[r].headerLength + records_[r].informationLength;
    }
    if (size > stagedRoom_) {
        stagedShort_ = true;
        return false;
    }
    // The segments' records follow each other in the list, in the segments' order.
    std::size_t staged = 0;
    std::size_t segment = 0;
    for (std::size_t r = 0;; ++r) {
        while (segment < 3 && segments_[segment].recordsBegin <= r) {
            segments_[segment++].stagedBegin = staged;
        }
        if (r == recordCount_) break;
        const ChunkRecord& record = records_[r];
        std::memcpy(staged_.get() + staged, data + record.header, record.headerLength);
        staged += record.headerLength;
        std::memcpy(staged_.get() + staged, data + record.information, record.informationLength);
        staged += record.informationLength;
    }
    return true;
}

ChunkFrames::Outcome ChunkFrames::Frame(const ChunkBytes& bytes, const LineWalkRules& rules,
                                        std::optional<std::size_t> knownStart) noexcept {
    bytes_ = bytes;
    rules_ = &rules;
    endsShort_ = recordsShort_ = yieldsShort_ = stagedShort_ = false;
    for (ChunkSegment& segment : segments_) segment = ChunkSegment{};
    endCount_ = lineCount_ = recordCount_ = yieldCount_ = 0;
    known_ = knownStart.has_value();
    shared_ = false;
    firstStart_ = FirstStartOf(bytes);
    secondStart_ = firstStart_;
    if (firstStart_ >= bytes.ownedTo) return Outcome::Framed;
    if (!Scan(bytes)) return Outcome::NeedsRoom;

    bool walked;
    if (known_) {
        std::size_t line = 0;
        while (line < lineCount_ && line < endCount_ && LineStart(line) < *knownStart) ++line;
        walked = WalkSegment(line, lineCount_, segments_[0]);
    } else {
        // The two ways differ line by line up to the first line that is no header either way:
        // after it both read the next line as a header.
        std::size_t meet = 0;
        while (meet < lineCount_ && Candidate(meet)) ++meet;
        meet = std::min(meet + 1, lineCount_);
        walked = WalkSegment(0, meet, segments_[0]) && WalkSegment(1, meet, segments_[1]);
        shared_ = meet < lineCount_;
        if (walked && shared_) walked = WalkSegment(meet, lineCount_, segments_[2]);
    }
    return walked && Stage() ? Outcome::Framed : Outcome::NeedsRoom;
}

ChunkFrames::Way ChunkFrames::WayFrom(std::size_t start) const noexcept {
    if (lineCount_ == 0) return {{nullptr, nullptr}, 0};
    if (known_) return {{&segments_[0], nullptr}, 1};
    const ChunkSegment& first = segments_[start == firstStart_ ? 0 : 1];
    if (first.end == WalkEnd::ListEnd && shared_) return {{&first, &segments_[2]}, 2};
    return {{&first, nullptr}, 1};
}

LineWalk ChunkFrames::WalkToYield(const ChunkBytes& bytes, const ChunkSegment& segment,
                                  std::size_t yield, std::size_t& at) const {
    LineWalk walk;
    walk.next = segment.firstStart;
    CountingSink sink{{bytes.data, ends_.get(), endCount_}, yield};
    at = segment.firstLine;
    WalkLines(bytes.data, ends_.get(), endCount_, 0, at, walk, *rules_, sink);
    return walk;
}

}  // namespace logpellmark
