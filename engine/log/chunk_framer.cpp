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

// A yield at every line held, walked both ways, and one more.
std::size_t YieldsRoomFor(std::size_t endsRoom) noexcept { return 2 * endsRoom + 1; }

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
        if (!ReadsAsHeader(data[start], ends[at])) return false;
        if (at + 1 >= endCount) return true;
        const std::size_t nextStart = LineReader::StartAfter(data, end);
        return LineReader::Place(ends[at + 1]) - nextStart > kLongestChunkLine;
    }

    const char* data;
    const std::uint32_t* ends;
    std::size_t endCount;
};

// Keeps every yield and record in the chunk's lists, each filled up to a place the sink holds
// itself, so that the walk keeps it at hand; ends the walk when a list is full. Where no line
// is longer than a chunk frames, only the last lines held can be refused.
template <bool kRefusing, bool kYielding>
struct KeepingSink : RefusingLongLines {
    static constexpr bool kRefuses = kRefusing;
    // Without yields (no yield is ever due), nothing is written for them.
    static constexpr bool kYields = kYielding;
    static constexpr bool kKeepsYields = kYielding;

    // Written whether due or not, and kept when due: there is room for a yield at every line
    // the chunk holds, and one more.
    void KeepYield(std::size_t start, bool due) noexcept {
        *yield = static_cast<std::uint32_t>(start);
        yield += due;
    }
    bool Yield(std::size_t) noexcept { return false; }
    bool Record(const WalkedLine& header, const WalkedLine& information,
                const StationPlace& station, std::size_t at, bool considered) noexcept {
        if (record == recordsEnd) {
            recordsShort = true;
            return true;
        }
        *record++ = {static_cast<std::uint32_t>(header.start),
                     static_cast<std::uint32_t>(header.length),
                     static_cast<std::uint32_t>(information.start),
                     static_cast<std::uint32_t>(information.length),
                     static_cast<std::uint32_t>(at),
                     static_cast<std::uint32_t>(station.start),
                     static_cast<std::uint32_t>(station.length),
                     considered};
        return false;
    }

    std::uint32_t* yield;
    ChunkRecord* record;
    ChunkRecord* recordsEnd;
    bool recordsShort = false;
};

// Keeps nothing, and stops at the yield numbered `stopAt`.
struct CountingSink : RefusingLongLines {
    static constexpr bool kYields = true;
    static constexpr bool kKeepsYields = false;
    void KeepYield(std::size_t, bool) noexcept {}
    bool Yield(std::size_t) noexcept { return yields++ == stopAt; }
    bool Record(const WalkedLine&, const WalkedLine&, const StationPlace&, std::size_t,
                bool) noexcept {
        return false;
    }

    std::size_t stopAt;
    std::size_t yields = 0;
};

}  // namespace

ChunkFrames::ChunkFrames(std::size_t chunkBytes)
    // Room to begin with: a line end every 24 bytes, a considered record every 64 and a record
    // handed over every 256; a log of shorter lines, or of more records wanted, makes more.
    : endsRoom_(chunkBytes / 24 + kScanStretch + kLineScanSlack),
      recordsRoom_(chunkBytes / 256 + 64),
      yieldsRoom_(YieldsRoomFor(endsRoom_)),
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
        yields_.reset();
        yields_.reset(new std::uint32_t[YieldsRoomFor(endsRoom_)]);
        yieldsRoom_ = YieldsRoomFor(endsRoom_);
    }
    if (recordsShort_) {
        records_.reset();
        records_.reset(new ChunkRecord[recordsRoom_ * 2]);
        recordsRoom_ *= 2;
    }
    if (stagedShort_) {
        staged_.reset();
        staged_.reset(new char[stagedRoom_ * 2]);
        stagedRoom_ *= 2;
    }
}

std::size_t ChunkFrames::NextStart(std::size_t end) const noexcept {
    return LineReader::StartAfter(bytes_.data, end);
}

std::size_t ChunkFrames::LineStart(std::size_t line) const noexcept {
    return line == 0 ? firstStart_ : NextStart(LineReader::Place(ends_[line - 1]));
}

bool ChunkFrames::Candidate(std::size_t line) const noexcept {
    if (line >= endCount_) return false;
    return ReadsAsHeader(bytes_.data[LineStart(line)], ends_[line]);
}

bool ChunkFrames::ScanStretch() noexcept {
    if (scanDone_) return true;
    // Whether the line after the chunk's last one has ended: the line before the last found
    // starts no line of the chunk's.
    const auto lineAfterEnded = [&] {
        return endCount_ >= 2 &&
               NextStart(LineReader::Place(ends_[endCount_ - 2])) >= bytes_.ownedTo;
    };
    std::size_t to;
    if (scanAt_ < ownedEnd_) {
        to = std::min(ownedEnd_, scanAt_ + kScanStretch);
    } else if (scanAt_ < bytes_.dataEnd && !lineAfterEnded()) {
        // On past the chunk's own bytes until the line after its last one has ended too.
        to = std::min(bytes_.dataEnd, scanAt_ + kLookAheadStretch);
    } else if (scanAt_ >= bytes_.dataEnd && bytes_.dataEnd < bytes_.heldEnd &&
               !lineAfterEnded()) {
        // The line after the chunk's last one runs on past the bytes read so far.
        bytesShort_ = true;
        return false;
    } else {
        FinishScan();
        return true;
    }
    if (endCount_ + (to - scanAt_) + kLineScanSlack > endsRoom_) {
        endsShort_ = true;
        return false;
    }
    const LineScanWord word{kNotHeaderWord.data(), kNotHeaderWord.size()};
    const std::size_t before = endCount_;
    endCount_ = ScanLineEnds(bytes_.data, scanAt_, to, bytes_.dataEnd, ends_.get(), endCount_,
                             scanCarry_, word);
    scanAt_ = to;
    // A CR as the last byte held may be the first of a CR LF: it ends no line, before any
    // line walked takes it for an end.
    if (to == bytes_.dataEnd && endCount_ > before &&
        LineReader::Place(ends_[endCount_ - 1]) + 1 == bytes_.dataEnd &&
        bytes_.data[bytes_.dataEnd - 1] == '\r') {
        --endCount_;
    }
    if (before == 0 && endCount_ > 0) secondStart_ = NextStart(LineReader::Place(ends_[0]));
    if (endCount_ == before) return true;
    // A line is no longer than the distance from the end before it to its own end, and the
    // ends found in one stretch lie closer together than a long line is long: only the first
    // of them can end one.
    const std::size_t previous =
        before == 0 ? firstStart_ : LineReader::Place(ends_[before - 1]);
    if (LineReader::Place(ends_[before]) - previous > kLongestChunkLine) longLines_ = true;
    // The chunk's lines known so far: line j starts where line j - 1 ends, before ownedTo.
    if (!ownershipKnown_) {
        const auto owned = [&](std::uint32_t end) {
            return NextStart(LineReader::Place(end)) < bytes_.ownedTo;
        };
        if (owned(ends_[endCount_ - 1])) {
            ownedKnown_ = endCount_ + 1;
        } else {
            const std::uint32_t* const ends = ends_.get();
            lineCount_ = static_cast<std::size_t>(
                             std::partition_point(ends + ownedKnown_ - 1, ends + endCount_, owned) -
                             ends) + 1;
            ownedKnown_ = lineCount_;
            ownershipKnown_ = true;
        }
    }
    return true;
}

void ChunkFrames::FinishScan() noexcept {
    scanDone_ = true;
    if (!ownershipKnown_) {
        // The last line starts before ownedTo and runs on past the data held.
        ownershipKnown_ = true;
        lineCount_ = endCount_ + 1;
    }
    ownedKnown_ = lineCount_;
    secondStart_ = endCount_ > 0 ? NextStart(LineReader::Place(ends_[0])) : bytes_.dataEnd;
}

bool ChunkFrames::WalkSegment(std::size_t from, std::optional<std::size_t> to,
                              ChunkSegment& segment) noexcept {
    segment = ChunkSegment{};
    segment.firstLine = from;
    segment.endLine = from;
    segment.recordsBegin = segment.recordsEnd = recordCount_;
    segment.yieldsBegin = segment.yieldsEnd = yieldCount_;
    if (to && from >= *to) {
        segment.firstStart = segment.endStart = from <= endCount_ ? LineStart(from) : 0;
        return true;
    }
    segment.firstStart = LineStart(from);
    LineWalk& walk = segment.walk;
    walk.next = segment.firstStart;
    std::size_t at = from;
    WalkEnd end = WalkEnd::ListEnd;
    // Walks [at, limit). Where no line is long and every line's information line is held, none
    // can be refused and the refusal is not looked for.
    const auto walkWith = [&](auto sink, std::size_t limit) {
        end = WalkLines(bytes_.data, ends_.get(), limit, 0, at, walk, *rules_, sink,
                        bytes_.dataEnd);
        yieldCount_ = static_cast<std::size_t>(sink.yield - yields_.get());
        recordCount_ = static_cast<std::size_t>(sink.record - records_.get());
        recordsShort_ = recordsShort_ || sink.recordsShort;
        return !recordsShort_;
    };
    const auto walkTo = [&](std::size_t limit, bool mayRefuse) {
        const RefusingLongLines refusing{bytes_.data, ends_.get(), endCount_};
        std::uint32_t* const yield = yields_.get() + yieldCount_;
        ChunkRecord* const record = records_.get() + recordCount_;
        ChunkRecord* const recordsEnd = records_.get() + recordsRoom_;
        if (mayRefuse || longLines_) {
            return walkWith(KeepingSink<true, true>{refusing, yield, record, recordsEnd}, limit);
        }
        if (!rules_->yields) {
            return walkWith(KeepingSink<false, false>{refusing, yield, record, recordsEnd}, limit);
        }
        return walkWith(KeepingSink<false, true>{refusing, yield, record, recordsEnd}, limit);
    };
    // While the chunk is scanned a stretch at a time, the lines of each are walked while they
    // are near at hand: every line but the last found, whose information line is found too.
    while (!scanDone_) {
        const std::size_t found = endCount_ > 0 ? endCount_ - 1 : 0;
        const std::size_t limit = std::min(to ? *to : ownedKnown_, found);
        if (at < limit) {
            if (!walkTo(limit, false)) return false;
            if (end != WalkEnd::ListEnd) break;
        }
        if (to) break;
        if (!ScanStretch()) return false;
    }
    if (end == WalkEnd::ListEnd && scanDone_) {
        const std::size_t limit = std::min(to ? *to : lineCount_, endCount_);
        const std::size_t safe = std::min(limit, endCount_ > 0 ? endCount_ - 1 : 0);
        if (at < safe && !walkTo(safe, false)) return false;
        if (end == WalkEnd::ListEnd && at < limit && !walkTo(limit, true)) return false;
        const bool toTheEnd = !to || *to >= lineCount_;
        if (end == WalkEnd::ListEnd && toTheEnd && at < lineCount_) {
            // The chunk's last line runs on past the data held; it is read as a header (its
            // header would have been refused).
            end = WalkEnd::Refused;
        } else if (end == WalkEnd::ListEnd && toTheEnd && walk.wantInformation &&
                   at < endCount_) {
            // The information line of the chunk's last header is the first line after it.
            if (!walkTo(at + 1, true)) return false;
        }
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
    for (std::size_t r = 0; r < recordCount_; ++r) size += StagedLength(records_[r]);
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
        std::memcpy(staged_.get() + staged, data + record.header, StagedLength(record));
        staged += StagedLength(record);
    }
    return true;
}

ChunkFrames::Outcome ChunkFrames::Frame(const ChunkBytes& bytes, const LineWalkRules& rules,
                                        std::optional<std::size_t> knownStart) noexcept {
    bytes_ = bytes;
    rules_ = &rules;
    endsShort_ = recordsShort_ = stagedShort_ = bytesShort_ = false;
    for (ChunkSegment& segment : segments_) segment = ChunkSegment{};
    endCount_ = lineCount_ = recordCount_ = yieldCount_ = 0;
    known_ = knownStart.has_value();
    shared_ = false;
    longLines_ = false;
    firstStart_ = FirstStartOf(bytes);
    secondStart_ = firstStart_;
    if (firstStart_ >= bytes.ownedTo) return Outcome::Framed;
    scanAt_ = firstStart_;
    scanCarry_ = LineScanCarry{};
    scanDone_ = false;
    ownedEnd_ = std::min(bytes.dataEnd, firstStart_ + RoundUp64(bytes.ownedTo - firstStart_));
    ownedKnown_ = 1;
    ownershipKnown_ = false;
    // A walk that ended early (at a malformed or refused line) leaves the rest to be scanned:
    // the chunk's lines are counted all the same.
    bool framed = FrameLines(knownStart);
    while (framed && !scanDone_) framed = ScanStretch();
    if (framed && Stage()) return Outcome::Framed;
    return bytesShort_ ? Outcome::NeedsBytes : Outcome::NeedsRoom;
}

bool ChunkFrames::FrameLines(std::optional<std::size_t> knownStart) noexcept {
    if (known_) {
        // The known start is the chunk's first line or its second.
        while (!scanDone_ && endCount_ < 2) {
            if (!ScanStretch()) return false;
        }
        const bool second =
            endCount_ > 0 && NextStart(LineReader::Place(ends_[0])) <= *knownStart;
        return WalkSegment(second ? 1 : 0, std::nullopt, segments_[0]);
    }
    // The two ways differ line by line up to the first line that is no header either way:
    // after it both read the next line as a header.
    std::size_t meet = 0;
    for (;;) {
        while (meet < endCount_ && Candidate(meet)) ++meet;
        if (scanDone_ || (meet + 2 <= endCount_ && meet + 2 <= ownedKnown_)) break;
        if (!ScanStretch()) return false;
    }
    if (!scanDone_) {
        // Both ways meet at the chunk's line meet + 1, and walk on from there as one.
        shared_ = true;
        return WalkSegment(0, meet + 1, segments_[0]) && WalkSegment(1, meet + 1, segments_[1]) &&
               WalkSegment(meet + 1, std::nullopt, segments_[2]);
    }
    const std::size_t to = std::min(meet + 1, lineCount_);
    shared_ = to < lineCount_;
    return WalkSegment(0, to, segments_[0]) && WalkSegment(1, to, segments_[1]) &&
           (!shared_ || WalkSegment(to, std::nullopt, segments_[2]));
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
