// The chunked framer: the log planned in chunks, each framed in a slot of its own by the
// framing threads or by the run itself (in a window of the mapped log, or read), and handed
// over in log order, one way through each chunk chosen by where the chunk before it ended.
#include "chunked_framer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "failure.h"
#include "processors.h"
#include "stream_place.h"

namespace logpellmark {

namespace {

// What a slot holds: nothing yet, or its chunk framed.
enum SlotState : int { kEmpty, kFramed };

// A page of memory as the system copies files into it.
constexpr std::size_t kPage = 4096;

// How much of a log is mapped at a time, where it is mapped: with the slots' chunks spanning
// a few MiB, the slots hold two windows at most, and the run maps some 60 a GiB.
constexpr std::size_t kWindowBytes = std::size_t{16} << 20;
// The slots for each thread that frames chunks, the run's own among them.
constexpr std::uint64_t kSlotsPerFramer = 4;

// Chunks up to this size are framed in mapped windows; larger ones are read.
constexpr std::size_t kLargestMappedChunk = std::size_t{1} << 20;

}  // namespace

struct ChunkedFramer::Slot {
    explicit Slot(std::size_t chunkBytes) : frames(chunkBytes) {}
    ChunkFrames frames;
    ChunkBytes bytes;  // as framed; the data is another chunk's once the chunk is framed
    // The mapped window that holds the chunk's bytes; none when they are read.
    std::shared_ptr<const MappedWindow> window;
    std::uint64_t chunk = 0;
    std::uint64_t viewStart = 0;  // the log's place of bytes.data[0]
    bool cut = false;             // the file held fewer bytes than planned
    ChunkFrames::Outcome outcome = ChunkFrames::Outcome::Framed;
    int state = kEmpty;  // under the framer's mutex
};

std::unique_ptr<ChunkedFramer> ChunkedFramer::Open(std::FILE* log, std::string name,
                                                   CurrentLines* lines, Yield yield,
                                                   const YieldStride& stride,
                                                   const LineWalkRules& rules,
                                                   const LogReading& reading) {
    if (!reading.chunked) return nullptr;
    const LogPieces pieces(log);
    const std::optional<std::uint64_t> size = pieces.SizeNow();
    if (!size) return nullptr;  // no regular file
    std::unique_ptr<ChunkedFramer> framer(new ChunkedFramer(
        log, std::move(name), lines, std::move(yield), stride, rules, pieces, reading));
    framer->readStart_ = StreamPosition(log);
    framer->logSize_ = *size > framer->readStart_ ? *size - framer->readStart_ : 0;
    char start[64];
    const std::size_t got = framer->pieces_.ReadAt(framer->readStart_, start, sizeof start);
    framer->beginsAsUtf16_ = LooksLikeUtf16({start, got});
    framer->chunks_ = (framer->logSize_ + framer->chunkBytes_ - 1) / framer->chunkBytes_;
    if (framer->MapsLog(reading)) framer->mapping_.emplace(fileno(log));
    const unsigned processors = UsableProcessors();
    // The run frames chunks too while it waits for one: a thread for each other processor.
    unsigned threads = reading.threads.value_or(
        processors > 1 ? std::min(processors - 1, LogReading::kMostFramingThreads) : 0);
    // A log of one chunk costs less framed on the run's thread than a thread costs to start.
    if (!reading.threads && framer->chunks_ <= 1) threads = 0;
    // Room as a chunk of this log needs it: a small log's run costs little to begin.
    const std::size_t chunkRoom =
        static_cast<std::size_t>(std::min<std::uint64_t>(framer->chunkBytes_, framer->logSize_));
    const std::size_t viewRoom = static_cast<std::size_t>(
        std::min<std::uint64_t>(framer->chunkBytes_ + kChunkLookAhead, framer->logSize_));
    // Slots enough that the framers seldom wait for the run to hand a chunk over.
    framer->slots_.resize(threads > 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                            kSlotsPerFramer * (threads + 1),
                                            std::max<std::uint64_t>(framer->chunks_, 2)))
                                      : 1);
    for (auto& slot : framer->slots_) slot = std::make_unique<Slot>(chunkRoom);
    const std::size_t bufferSize = kPage + 1 + viewRoom + kChunkPadding;
    framer->buffers_.resize(std::size_t{threads} + 1);
    for (auto& buffer : framer->buffers_) {
        buffer.reset(static_cast<char*>(::operator new[](bufferSize, std::align_val_t{kPage})));
    }
    framer->StartThreads(threads);
    framer->QueueMore();
    return framer;
}

ChunkedFramer::ChunkedFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                             const YieldStride& stride, const LineWalkRules& rules,
                             const LogPieces& pieces, const LogReading& reading)
    : log_(log),
      name_(std::move(name)),
      lines_(lines),
      yield_(std::move(yield)),
      stride_(stride),
      rules_(rules),
      pieces_(pieces),
      // Places in a chunk are kept in 31 bits.
      chunkBytes_(std::clamp<std::size_t>(reading.chunkBytes, 16, std::size_t{1} << 30)),
      yieldDue_(rules.yields) {}

ChunkedFramer::~ChunkedFramer() { StopThreads(); }

bool ChunkedFramer::MapsLog(const LogReading& reading) const noexcept {
    if (!LogMapping::Available() || reading.chunkBytes > kLargestMappedChunk) return false;
    if (reading.mapped) return *reading.mapped;
    return logSize_ >= LogReading::kSmallestMappedLog &&
           LogMapping::KeepsLargeFolios(fileno(log_));
}

// ---- Chunks and slots ----------------------------------------------------------------------

void ChunkedFramer::Plan(std::uint64_t chunk, Slot& slot) noexcept {
    const std::uint64_t ownedStart = chunk * chunkBytes_;
    const std::uint64_t ownedEnd = std::min(ownedStart + chunkBytes_, logSize_);
    // The byte before tells whether a line starts at the chunk's first; past its end, enough
    // to end the records that begin in it.
    const std::uint64_t viewStart = ownedStart == 0 ? 0 : ownedStart - 1;
    const std::uint64_t viewEnd = std::min(ownedEnd + kChunkLookAhead, logSize_);
    slot.chunk = chunk;
    slot.viewStart = viewStart;
    slot.cut = false;
    slot.bytes.data = nullptr;
    slot.bytes.ownedFrom = static_cast<std::size_t>(ownedStart - viewStart);
    slot.bytes.ownedTo = static_cast<std::size_t>(ownedEnd - viewStart);
    slot.bytes.heldEnd = static_cast<std::size_t>(viewEnd - viewStart);
    slot.bytes.dataEnd = std::min(slot.bytes.heldEnd, slot.bytes.ownedTo + kChunkFirstLookAhead);
    slot.window.reset();
    if (mapping_) {
        // What the framing may read past the chunk's bytes must lie in the file's pages too:
        // the rest of the file's last page reads as zeros, a page past it would fault. A chunk
        // whose padding runs on past that is read.
        const std::uint64_t from = readStart_ + viewStart;
        const std::uint64_t to = from + slot.bytes.heldEnd + kChunkPadding;
        const std::uint64_t pagesEnd = (readStart_ + logSize_ + kPage - 1) / kPage * kPage;
        if (to <= pagesEnd) slot.window = mapping_->Holding(from, to, kWindowBytes);
    }
}

char* ChunkedFramer::DataIn(const Slot& slot, char* buffer) const noexcept {
    // The bytes go as far into their page of memory as they lie in their page of the file:
    // the system copies pages that line up many times faster than pages that do not.
    return buffer + (readStart_ + slot.viewStart) % kPage;
}

bool ChunkedFramer::ReadInto(const Slot& slot, char* buffer, std::size_t from,
                             std::size_t to) const noexcept {
    char* const data = DataIn(slot, buffer);
    const std::size_t got =
        pieces_.ReadAt(readStart_ + slot.viewStart + from, data + from, to - from);
    // What may be read past the data holds nothing that is taken for the log's.
    std::memset(data + from + got, 0, kChunkPadding);
    return got == to - from;
}

bool ChunkedFramer::Hold(Slot& slot, char* buffer) const noexcept {
    if (slot.window) {
        slot.bytes.data = slot.window->Data() + (readStart_ + slot.viewStart - slot.window->Start());
        slot.bytes.dataEnd = slot.bytes.heldEnd;
        return true;
    }
    slot.bytes.data = DataIn(slot, buffer);
    return ReadInto(slot, buffer, 0, slot.bytes.dataEnd);
}

bool ChunkedFramer::StillHeld(const Slot& slot) const noexcept {
    if (slot.window->CutBefore(slot.bytes.data + slot.bytes.heldEnd + kChunkPadding)) return false;
    // A cut inside a page leaves its end reading as zeros, with no page found gone.
    const std::optional<std::uint64_t> size = pieces_.SizeNow();
    return !size || *size >= readStart_ + slot.viewStart + slot.bytes.heldEnd;
}

void ChunkedFramer::FrameIn(Slot& slot, char* buffer,
                            std::optional<std::size_t> knownStart) noexcept {
    // A file found shorter than planned was cut: the run fails when it comes to this chunk.
    slot.cut = !Hold(slot, buffer);
    if (!slot.cut) {
        slot.outcome = slot.frames.Frame(slot.bytes, rules_, knownStart);
        if (slot.window) slot.cut = !StillHeld(slot);
        if (slot.outcome == ChunkFrames::Outcome::NeedsBytes) {
            // A record runs on past what was read to begin with.
            slot.cut = !ReadInto(slot, buffer, slot.bytes.dataEnd, slot.bytes.heldEnd);
            slot.bytes.dataEnd = slot.bytes.heldEnd;
            if (!slot.cut) slot.outcome = slot.frames.Frame(slot.bytes, rules_, knownStart);
        }
        // The records are staged: the buffer is free for the thread's next chunk.
        slot.bytes.data = nullptr;
    }
    {
        const std::lock_guard lock(mutex_);
        slot.state = kFramed;
    }
    framed_.notify_all();
}

void ChunkedFramer::QueueMore() noexcept {
    if (threads_.empty()) return;
    const std::uint64_t limit = std::min<std::uint64_t>(chunks_, current_ + slots_.size());
    std::uint64_t queued = queued_;  // the threads only read it, under the mutex
    if (queued >= limit) return;
    // The slots of the chunks queued are free: their chunks before have been handed over.
    for (std::uint64_t chunk = queued; chunk < limit; ++chunk) {
        Slot& slot = *slots_[chunk % slots_.size()];
        Plan(chunk, slot);
        const std::lock_guard lock(mutex_);
        slot.state = kEmpty;
    }
    {
        const std::lock_guard lock(mutex_);
        queued_ = limit;
    }
    queuedMore_.notify_all();
}

void ChunkedFramer::Work(char* buffer) noexcept {
    for (;;) {
        std::uint64_t chunk;
        {
            std::unique_lock lock(mutex_);
            queuedMore_.wait(lock, [this] { return stopping_ || taken_ < queued_; });
            if (stopping_) return;
            chunk = taken_++;
        }
        FrameIn(*slots_[chunk % slots_.size()], buffer, std::nullopt);
    }
}

void ChunkedFramer::StartThreads(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        try {
            char* const buffer = buffers_[i].get();
            threads_.emplace_back([this, buffer] { Work(buffer); });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those there are frame the chunks
        }
    }
}

void ChunkedFramer::StopThreads() noexcept {
    if (threads_.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queuedMore_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

// ---- The run through the chunks ------------------------------------------------------------

bool ChunkedFramer::Next(FramedRecord& record) {
    if (takenOver_) return takenOver_->Next(record);
    if (stopped_ || finished_) return false;
    for (;;) {
        if (slot_ == nullptr) {
            const Opened opened = OpenChunk();
            if (opened == Opened::End) return Finish();
            if (opened == Opened::TakenOver) return takenOver_->Next(record);
        }
        if (Replay(record)) return true;
        if (stopped_) return false;
        if (takenOver_) return takenOver_->Next(record);
        // The chunk's way is walked: on to the next.
        linesBefore_ += slot_->frames.LineCount();
        slot_ = nullptr;
        ++current_;
        QueueMore();
    }
}

ChunkedFramer::Opened ChunkedFramer::OpenChunk() {
    if (current_ >= chunks_) {
        // The log must hold at least what it held when it was planned; what it holds past
        // the lines read (a last line without an ending, or what was appended meanwhile) the
        // record framer reads.
        const std::uint64_t size = pieces_.SizeNow().value_or(readStart_ + logSize_);
        if (size < readStart_ + logSize_) FailCut();
        if (readStart_ + resumeAt_ < size) {
            TakeOver(resumeAt_, lineIndex_);
            return Opened::TakenOver;
        }
        return Opened::End;
    }
    Slot& slot = *slots_[current_ % slots_.size()];
    char* const ownBuffer = buffers_.back().get();
    // Framed here, the chunk is framed the one way the run goes on.
    const auto known = [&] { return static_cast<std::size_t>(resumeAt_ - slot.viewStart); };
    if (threads_.empty()) {
        Plan(current_, slot);
        FrameIn(slot, ownBuffer, known());
    }
    for (;;) {
        AwaitFramed(slot, known());
        if (slot.cut) FailCut();
        if (slot.outcome == ChunkFrames::Outcome::NeedsRoom) {
            slot.frames.Grow();
            FrameIn(slot, ownBuffer, known());
            continue;
        }
        // Framed both ways, the chunk must begin where the run goes on: at its first line or at
        // its second. Anywhere else (which a run does not come to) it is framed again from there.
        const std::size_t start = known();
        const ChunkFrames& frames = slot.frames;
        if (!frames.FramedFromKnownStart() && frames.LineCount() > 0 &&
            start != frames.FirstLineStart() && start != frames.SecondLineStart()) {
            FrameIn(slot, ownBuffer, start);
            continue;
        }
        break;
    }
    slot_ = &slot;
    way_ = slot.frames.WayFrom(known());
    segment_ = 0;
    segmentBegun_ = false;
    return Opened::Chunk;
}

void ChunkedFramer::AwaitFramed(Slot& slot, std::size_t knownStart) noexcept {
    char* const ownBuffer = buffers_.back().get();
    std::unique_lock lock(mutex_);
    while (slot.state == kEmpty) {
        if (taken_ >= queued_) {
            framed_.wait(lock);
            continue;
        }
        // Rather than wait, the run frames the next chunk no thread has taken yet: its own
        // the one way it goes on.
        const std::uint64_t chunk = taken_++;
        lock.unlock();
        Slot& taken = *slots_[chunk % slots_.size()];
        FrameIn(taken, ownBuffer, &taken == &slot ? std::optional(knownStart) : std::nullopt);
        lock.lock();
    }
}

bool ChunkedFramer::Replay(FramedRecord& record) {
    const ChunkRecord* const records = slot_->frames.Records();
    const std::uint32_t* const yields = slot_->frames.Yields();
    while (segment_ < way_.count) {
        const ChunkSegment& segment = *way_.segments[segment_];
        if (!segmentBegun_) {
            segmentBegun_ = true;
            record_ = segment.recordsBegin;
            yieldAt_ = segment.yieldsBegin;
            staged_ = segment.stagedBegin;
            if (!BeginSegment(segment)) return false;
        }
        // The yields and records of the segment in log order: a yield comes before the line it
        // stands at, and so before a record whose header starts there.
        const bool recordLeft = record_ < segment.recordsEnd;
        const std::uint32_t until =
            recordLeft ? records[record_].header : static_cast<std::uint32_t>(-1);
        const std::size_t yieldsBefore = static_cast<std::size_t>(
            std::upper_bound(yields + yieldAt_, yields + segment.yieldsEnd, until) - yields);
        // Of those, only the ones the stride picks ask the hook.
        while (yieldAt_ < yieldsBefore) {
            const std::size_t asked =
                stride_.NextAsked(yields, yieldAt_, yieldsBefore, slot_->viewStart);
            yieldAt_ = asked;
            if (asked == yieldsBefore) break;
            const std::uint64_t place = InLog(yields[yieldAt_++]);
            stride_.Asked(place);
            if (YieldAt(place)) return StopAtYield(segment, asked - segment.yieldsBegin, place);
        }
        if (recordLeft) {
            Deliver(records[record_++], record);
            return true;
        }
        EndSegment(segment);
        if (takenOver_) return false;
        ++segment_;
        segmentBegun_ = false;
    }
    return false;
}

bool ChunkedFramer::BeginSegment(const ChunkSegment& segment) {
    // A yield due from the segment before comes before this one's first line, when it reads one.
    if (!yieldDue_ || !segment.ReadsALine()) return true;
    yieldDue_ = false;
    const std::uint64_t place = InLog(segment.firstStart);
    if (!stride_.Asks(place) || !YieldAt(place)) return true;
    lineIndex_ = linesBefore_ + segment.firstLine;
    stoppedAt_ = place;
    return Stop();
}

void ChunkedFramer::EndSegment(const ChunkSegment& segment) {
    TakeWalk(segment.walk);
    if (segment.ReadsALine()) yieldDue_ = segment.walk.yieldDue;
    lineIndex_ = linesBefore_ + segment.endLine;
    if (segment.end == WalkEnd::Malformed) throw Failure(ErrorNumber::InvalidArgument);
    resumeAt_ = InLog(segment.endStart);
    if (segment.end == WalkEnd::Refused) TakeOver(resumeAt_, lineIndex_);
}

void ChunkedFramer::Deliver(const ChunkRecord& found, FramedRecord& record) {
    const std::size_t headerLength = found.headerLength;
    const char* const staged = slot_->frames.Staged() + staged_;
    staged_ += StagedLength(found);
    lineIndex_ = linesBefore_ + found.line;
    header_ = {InLog(found.header), headerLength};
    information_ = {InLog(found.information), found.informationLength};
    record.header = {staged, headerLength};
    record.information = {staged + (found.information - found.header), found.informationLength};
    record.station = {staged + found.stationStart, found.stationLength};
    record.considered = found.considered;
}

void ChunkedFramer::TakeWalk(const LineWalk& walk) noexcept {
    if (walk.header.start != WalkedLine::kNone) {
        header_ = {InLog(walk.header.start), walk.header.length};
    }
    if (walk.information.start != WalkedLine::kNone) {
        information_ = {InLog(walk.information.start), walk.information.length};
    }
    recordsFound_ += walk.recordsFound;
}

bool ChunkedFramer::YieldAt(std::uint64_t place) {
    stopped_ = yield_(place);
    return stopped_;
}

bool ChunkedFramer::StopAtYield(const ChunkSegment& segment, std::size_t yield,
                                std::uint64_t place) {
    // The lines read last there, walked again up to the yield in the chunk read once more.
    Slot& slot = *slot_;
    char* const buffer = buffers_.back().get();
    if (ReadInto(slot, buffer, 0, slot.bytes.dataEnd)) {
        ChunkBytes bytes = slot.bytes;
        bytes.data = DataIn(slot, buffer);
        std::size_t at = 0;
        TakeWalk(slot.frames.WalkToYield(bytes, segment, yield, at));
        lineIndex_ = linesBefore_ + at;
    }
    stoppedAt_ = place;
    return Stop();
}

void ChunkedFramer::TakeOver(std::uint64_t place, std::uint64_t linesBefore) {
    StopThreads();
    slot_ = nullptr;
    // The record framer leaves only the lines it reads itself.
    HandOverLines();
    errno = 0;
    if (!SeekStream(log_, readStart_ + place)) throw FailureFromErrno(errno, name_);
    takenOver_ = std::make_unique<RecordFramer>(
        log_, name_, lines_, yield_, rules_,
        RecordFramer::TakeOver{place, linesBefore, yieldDue_, stride_});
}

void ChunkedFramer::FailCut() {
    throw Failure(ErrorNumber::InputPastEndOfFile, name_ + " became shorter while it was read");
}

bool ChunkedFramer::Stop() noexcept {
    stopped_ = true;
    return EndAtLine();
}

bool ChunkedFramer::Finish() noexcept {
    finished_ = true;
    lineIndex_ = linesBefore_;
    return EndAtLine();
}

bool ChunkedFramer::EndAtLine() noexcept {
    StopThreads();
    HandOverLines();
    if (lines_ != nullptr) lines_->lineNumber = lineIndex_;
    return false;
}

bool ChunkedFramer::Stopped() const noexcept {
    return takenOver_ ? takenOver_->Stopped() : stopped_;
}

std::uint64_t ChunkedFramer::RecordsFound() const noexcept {
    return recordsFound_ + (takenOver_ ? takenOver_->RecordsFound() : 0);
}

std::uint64_t ChunkedFramer::BytesFramed() const noexcept {
    if (takenOver_) return takenOver_->BytesFramed();
    if (stopped_) return stoppedAt_;
    return finished_ ? logSize_ : resumeAt_;
}

std::uint64_t ChunkedFramer::BytesRead() const noexcept {
    if (takenOver_) return takenOver_->BytesRead();
    return finished_ ? logSize_ : std::min(resumeAt_, logSize_);
}

void ChunkedFramer::LeaveLinesAtFailure(bool outOfMemory) noexcept {
    if (takenOver_) {
        takenOver_->LeaveLinesAtFailure(outOfMemory);
        return;
    }
    StopThreads();
    HandOverLines();
    if (lines_ != nullptr) LeaveLineOfFailure(*lines_, lineIndex_, finished_, logSize_ == 0);
}

void ChunkedFramer::HandOverLines() noexcept {
    LeaveLine(false, header_);
    LeaveLine(true, information_);
}

void ChunkedFramer::LeaveLine(bool information, const LogLine& line) noexcept {
    if (lines_ == nullptr || line.start == LogLine::kNone) return;
    std::string& text = information ? lines_->information : lines_->header;
    (information ? lines_->informationLength : lines_->headerLength) = line.length;
    // Only the start a report shows, read from the file: the chunk it lay in may be gone.
    try {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(line.length, kCurrentLineBytesKept));
        text.resize(wanted);
        text.resize(pieces_.ReadAt(readStart_ + line.start, text.data(), wanted));
    } catch (...) {
        text.clear();
    }
}

std::uint64_t ChunkedFramer::InLog(std::size_t place) const noexcept {
    return slot_->viewStart + place;
}

}  // namespace logpellmark
