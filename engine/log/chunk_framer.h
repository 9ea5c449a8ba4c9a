// Frames one piece of a log held in memory, on its own: without knowing how the lines before
// it were framed, it frames its lines both ways they can be (its first line read as a header,
// or taken already as the information line of a header before it), until the two ways meet.
// Pieces framed side by side on several threads are then joined in log order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "line_scan.h"
#include "line_walk.h"

namespace logpellmark {

// The piece of the log a chunk is framed from. Places are offsets into `data`.
//
// A chunk never takes the end of its data for the end of the log: a last line without an
// ending, or a CR at the very end that an LF may yet follow, ends no line, and a header whose
// information line is not held is not read. They are left to the record framer, which reads
// on where the log grew meanwhile, as UI-View appends to it.
struct ChunkBytes {
    const char* data = nullptr;
    // The chunk's lines are those that start in [ownedFrom, ownedTo); the line that runs into
    // ownedFrom is the chunk's before. ownedFrom is 0, where the log starts, or above.
    std::size_t ownedFrom = 0;
    std::size_t ownedTo = 0;
    // The bytes of the log held: data[0, dataEnd). kChunkPadding bytes past dataEnd may be
    // read whatever they hold.
    std::size_t dataEnd = 0;
    // How far the log's bytes could be held: the chunk's lines may need more than were read
    // to begin with, up to here.
    std::size_t heldEnd = 0;
};

// What may be read past a chunk's data: a line's search looks at whole 64-byte pieces and
// beyond.
inline constexpr std::size_t kChunkPadding = 256;

// The longest line a chunk frames: a longer one is left to the reader of long lines (the
// record framer), which reads it with yields and holds no more of it than it must.
inline constexpr std::size_t kLongestChunkLine = 64 * 1024;

// How far past its own bytes a chunk's data must reach so that a record of lines no longer
// than kLongestChunkLine that begins among them is held whole; and how far is read to begin
// with, which is enough for records of ordinary lines.
inline constexpr std::size_t kChunkLookAhead = 2 * kLongestChunkLine + 4096;
inline constexpr std::size_t kChunkFirstLookAhead = 4096;

// A record handed over, by places in the chunk's data.
struct ChunkRecord {
    std::uint32_t header;
    std::uint32_t headerLength;
    std::uint32_t information;
    std::uint32_t informationLength;
    std::uint32_t line;  // the index of its information line among the chunk's lines
    std::uint32_t stationStart;  // in the header
    std::uint32_t stationLength;
    bool considered;
};

// The bytes a record takes among the staged ones: its header, the line end after it and its
// information line, as they stand in the log.
inline std::size_t StagedLength(const ChunkRecord& record) noexcept {
    return record.information + record.informationLength - record.header;
}

// A run of the chunk's lines walked one way: the records and yields it gave, in order, and
// where the walk stood after it. It is read from a header search (no yield due) at its first
// line.
struct ChunkSegment {
    std::size_t firstLine = 0;
    std::size_t endLine = 0;  // the line after the last one read; the failing or refused one
    // Where those two lines start.
    std::size_t firstStart = 0;
    std::size_t endStart = 0;
    std::size_t recordsBegin = 0, recordsEnd = 0;
    std::size_t yieldsBegin = 0, yieldsEnd = 0;
    // Where the bytes of its first record lie among the staged ones.
    std::size_t stagedBegin = 0;
    // ListEnd, or Malformed at the header endLine, or Refused at the line endLine (to be read
    // as a header, by the reader of long lines).
    WalkEnd end = WalkEnd::ListEnd;
    // Where the walk stood: its lines read last, records found, a yield due.
    LineWalk walk;

    // Whether the segment reads a line: the walk's state after it holds then, and a yield due
    // before it comes before its first line.
    bool ReadsALine() const noexcept { return endLine > firstLine || end == WalkEnd::Malformed; }
};

// The framing of one chunk, in memory of its own that is reused from chunk to chunk. The
// records handed over are copied out of the chunk's bytes (staged), each in one piece from its
// header to its information line's end (StagedLength), so that the bytes are not needed after
// framing. Framing allocates nothing: when a chunk needs more room than there is, it says so,
// and the caller makes room (Grow) and frames it again.
class ChunkFrames {
public:
    // Room for chunks of about `chunkBytes` to begin with.
    explicit ChunkFrames(std::size_t chunkBytes);

    // NeedsRoom: Grow, and frame it again. NeedsBytes: hold the chunk's bytes up to heldEnd,
    // and frame it again.
    enum class Outcome { Framed, NeedsRoom, NeedsBytes };
    // Frames the chunk. With `knownStart`, the place where the line to be read next as a header
    // starts (a line of the chunk's, or the one after its first), only that way is framed.
    Outcome Frame(const ChunkBytes& bytes, const LineWalkRules& rules,
                  std::optional<std::size_t> knownStart) noexcept;
    // Doubles the room that was short; throws std::bad_alloc.
    void Grow();

    // The chunk's lines (those that start among its own bytes) and where the first two start
    // (the second may be the first line after the chunk's).
    std::size_t LineCount() const noexcept { return lineCount_; }
    std::size_t FirstLineStart() const noexcept { return firstStart_; }
    std::size_t SecondLineStart() const noexcept { return secondStart_; }

    // Whether the chunk was framed only the one way from a known start.
    bool FramedFromKnownStart() const noexcept { return known_; }

    // The segments that frame the chunk from a line to be read as a header at `start` (its
    // first line's or its second's), in order; `count` of them.
    struct Way {
        const ChunkSegment* segments[2];
        std::size_t count;
    };
    Way WayFrom(std::size_t start) const noexcept;

    const ChunkRecord* Records() const noexcept { return records_.get(); }
    const std::uint32_t* Yields() const noexcept { return yields_.get(); }
    const char* Staged() const noexcept { return staged_.get(); }

    // The walk of `segment` up to its yield `yield` (counted from 0 in the segment), the line
    // about to be read there in `at`: what a stop at that yield leaves. `bytes` are the chunk's
    // as they were framed.
    LineWalk WalkToYield(const ChunkBytes& bytes, const ChunkSegment& segment, std::size_t yield,
                         std::size_t& at) const;

private:
    // The line ends are found a stretch at a time, and each stretch's lines walked while they
    // are near at hand; false when the list of ends is full.
    bool ScanStretch() noexcept;
    void FinishScan() noexcept;
    bool FrameLines(std::optional<std::size_t> knownStart) noexcept;
    // Walks the lines [from, to), or to the chunk's end (scanning on) without `to`; false when
    // a list is full.
    bool WalkSegment(std::size_t from, std::optional<std::size_t> to,
                     ChunkSegment& segment) noexcept;
    bool Stage() noexcept;
    std::size_t NextStart(std::size_t end) const noexcept;
    // Where line `line` starts, for a line of the chunk's or the one after them.
    std::size_t LineStart(std::size_t line) const noexcept;
    bool Candidate(std::size_t line) const noexcept;

    // Room, in entries.
    std::size_t endsRoom_;
    std::size_t recordsRoom_;
    std::size_t yieldsRoom_;
    std::size_t stagedRoom_;  // in bytes
    std::unique_ptr<std::uint32_t[]> ends_;
    std::unique_ptr<ChunkRecord[]> records_;
    std::unique_ptr<std::uint32_t[]> yields_;
    std::unique_ptr<char[]> staged_;
    bool endsShort_ = false, recordsShort_ = false, stagedShort_ = false;
    bool bytesShort_ = false;
    bool longLines_ = false;  // a line held may be longer than kLongestChunkLine

    // What the chunk being framed is.
    ChunkBytes bytes_;
    const LineWalkRules* rules_ = nullptr;
    std::size_t endCount_ = 0;
    std::size_t lineCount_ = 0;  // once ownershipKnown_
    // How far the search for line ends has come, and where the chunk's own bytes end for it.
    std::size_t scanAt_ = 0;
    std::size_t ownedEnd_ = 0;
    LineScanCarry scanCarry_;
    bool scanDone_ = false;
    // The chunk's lines known so far, and whether they are all known.
    std::size_t ownedKnown_ = 0;
    bool ownershipKnown_ = false;
    std::size_t firstStart_ = 0;
    std::size_t secondStart_ = 0;
    std::size_t recordCount_ = 0;
    std::size_t yieldCount_ = 0;
    // Read first as a header, read from the second line, and the rest both ways share; or,
    // with a known start, the one way in the first.
    ChunkSegment segments_[3];
    bool known_ = false;
    bool shared_ = false;
};

}  // namespace logpellmark
