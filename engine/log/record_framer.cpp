// The record framer: walks the line reader's lines, pairing each header with the information
// line after it, and keeps the lines read last for a report.
#include "record_framer.h"

#include <algorithm>
#include <utility>

#include "failure.h"
#include "report_line.h"

namespace logpellmark {

namespace {

// A line the framer skips is held whole up to this length; past it only its start is kept.
constexpr std::size_t kLongestHeldSkippedLine = 64 * 1024;

}  // namespace

RecordFramer::RecordFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                           const ReportKinds& kinds, const ReportKinds& noticed,
                           const StationMatcher* wanted)
    : RecordFramer(log, std::move(name), lines, yield,
                   LineWalkRules{kinds, noticed, wanted, static_cast<bool>(yield)},
                   TakeOver{0, 0, static_cast<bool>(yield), YieldStride{}}) {}

RecordFramer::RecordFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                           const LineWalkRules& rules, const TakeOver& takeOver)
    : reader_(log, std::move(name), LineReader::kDefaultBlockSize, kNotHeaderWord),
      rules_(rules),
      lines_(lines),
      yield_(std::move(yield)),
      bytesBefore_(takeOver.bytesBefore),
      stride_(takeOver.stride),
      linesBefore_(takeOver.linesBefore) {
    static_assert(LineReader::kReadAhead >= kHeaderReadAhead);
    walk_.yieldDue = takeOver.yieldDue && rules_.yields;
}

bool RecordFramer::Next(FramedRecord& record) {
    if (handedOver_) {
        handedOver_ = false;
        ++at_;
    }
    for (;;) {
        if (found_.count > 0) {
            if (WalkBlock(record)) return true;
            if (stopped_) return Finish();
            linesBefore_ += found_.count;
            at_ = 0;
            found_.count = 0;
        }
        found_ = reader_.FindMore();
        if (!startLookedAt_ && reader_.End() > 0) {
            // The first block: the log's first bytes.
            startLookedAt_ = true;
            beginsAsUtf16_ = LooksLikeUtf16({reader_.Data(), reader_.End()});
        }
        if (found_.count == 0) {
            if (!ReadOn()) return Finish();
            continue;
        }
        if (skipping_) {
            // The first end found ends the line being skipped.
            const std::size_t end = LineReader::Place(found_.ends[0]) + found_.offset;
            skippedLength_ += end - walk_.next;
            FinishSkipped();
            walk_.next = reader_.NextStart(end);
            at_ = 1;
        }
    }
}

// What the walk of a block read from a stream tells the framer: a yield goes to the caller's
// hook at once, and a record ends the walk, to be handed over.
struct RecordFramer::BlockSink {
    static constexpr bool kRefuses = false;
    static constexpr bool kYields = true;
    static constexpr bool kKeepsYields = false;
    void KeepYield(std::size_t, bool) noexcept {}
    bool Refuses(std::size_t, std::size_t, std::size_t) const noexcept { return false; }
    bool Yield(std::size_t start) {
        return framer->YieldAt(reader->BytesBefore(start) + bytesBefore);
    }
    bool Record(const WalkedLine&, const WalkedLine&, const StationPlace&, std::size_t,
                bool isConsidered) noexcept {
        considered = isConsidered;
        return true;
    }

    RecordFramer* framer;
    const LineReader* reader;
    std::uint64_t bytesBefore;
    bool considered = false;
};

bool RecordFramer::WalkBlock(FramedRecord& record) {
    const char* const data = reader_.Data();
    BlockSink sink{this, &reader_, bytesBefore_};
    const WalkEnd end =
        WalkLines(data, found_.ends, found_.count, found_.offset, at_, walk_, rules_, sink);
    if (end == WalkEnd::Malformed) throw Failure(ErrorNumber::InvalidArgument);
    if (end != WalkEnd::Record) return false;
    const HeldLine& header = walk_.header;
    record.considered = sink.considered;
    record.header = {data + header.start, header.length};
    record.information = {data + walk_.information.start, walk_.information.length};
    record.station = {record.header.data() + walk_.station.start, walk_.station.length};
    handedOver_ = true;
    return true;
}

bool RecordFramer::ReadOn() {
    std::size_t& next = walk_.next;
    // Past the log's last line `next` lies one beyond the data.
    const std::size_t open = next < reader_.End() ? reader_.End() - next : 0;
    if (!skipping_ && open > kLongestHeldSkippedLine) {
        // A line is needed whole only as a header, or as the information line of a record
        // that is handed over (counted ones too); any other is skipped unread.
        const char first = reader_.Data()[next];
        const bool skipped = walk_.wantInformation ? !rules_.handedOver.Has(first)
                                              : !BeginsWithDigit({&first, 1}) ||
                                                    reader_.OpenLineHoldsWord();
        if (skipped) {
            if (!walk_.wantInformation && YieldBefore(next)) return false;
            HandOverBoth();
            LeaveLine(walk_.wantInformation, {reader_.Data() + next, kCurrentLineBytesKept}, open);
            skipping_ = true;
            skippingInformation_ = walk_.wantInformation;
            skippedLength_ = 0;
            if (walk_.wantInformation) ++walk_.recordsFound;  // a record of a kind not copied
            walk_.wantInformation = false;
        }
    }
    if (YieldInLongLine()) return false;
    std::size_t keepFrom;
    if (skipping_) {
        skippedLength_ += reader_.End() - next;
        keepFrom = reader_.End();
    } else {
        // The current header line is one of the last two read: keep it. The information line
        // may be far back.
        keepFrom = std::min(next, walk_.header.start);
        if (walk_.information.start < keepFrom) HandOver(walk_.information, true);
    }
    if (!reader_.Read(keepFrom, next)) return false;
    for (HeldLine* held : {&walk_.header, &walk_.information}) {
        if (held->start != HeldLine::kNone) held->start -= keepFrom;
    }
    return true;
}

bool RecordFramer::YieldBefore(std::size_t nextLine) {
    if (!walk_.yieldDue) return false;
    walk_.yieldDue = false;
    return YieldAt(bytesBefore_ + reader_.BytesBefore(nextLine));
}

bool RecordFramer::YieldAt(std::uint64_t place) {
    if (!stride_.Asks(place)) return false;
    stopped_ = yield_(place);
    return stopped_;
}

bool RecordFramer::YieldInLongLine() {
    // A line skipped is dropped block by block; one held grows past a block. Past the log's
    // last line `walk_.next` lies one beyond the data.
    const std::size_t open = walk_.next < reader_.End() ? reader_.End() - walk_.next : 0;
    if (!rules_.yields || (!skipping_ && open <= LineReader::kDefaultBlockSize)) return false;
    return YieldAt(bytesBefore_ + reader_.BytesBefore(reader_.End()));
}

bool RecordFramer::Finish() noexcept {
    // A skipped last line without an ending, given up whole before its end was reached.
    FinishSkipped();
    finished_ = true;
    HandOverBoth();
    LeaveLineNumber(false);
    return false;
}

void RecordFramer::LeaveLinesAtFailure(bool outOfMemory) noexcept {
    const bool wasSkipping = skipping_;
    FinishSkipped();
    HandOverBoth();
    if (outOfMemory && !wasSkipping && !finished_ && reader_.End() > walk_.next) {
        const std::size_t open = reader_.End() - walk_.next;
        LeaveLine(walk_.wantInformation,
                  {reader_.Data() + walk_.next, std::min(open, kCurrentLineBytesKept)}, open);
    }
    LeaveLineNumber(true);
}

void RecordFramer::LeaveLine(bool information, std::string_view line,
                             std::uint64_t length) noexcept {
    if (lines_ == nullptr) return;
    std::string& text = information ? lines_->information : lines_->header;
    (information ? lines_->informationLength : lines_->headerLength) = length;
    // Only the start a report shows is kept: a long line the run copied is held once, by the
    // reader, not a second time here.
    try {
        text.assign(line.substr(0, kCurrentLineBytesKept));
    } catch (...) {
        text.clear();
    }
}

void RecordFramer::HandOver(HeldLine& held, bool information) noexcept {
    if (held.start == HeldLine::kNone) return;
    LeaveLine(information, {reader_.Data() + held.start, held.length}, held.length);
    held.start = HeldLine::kNone;
}

void RecordFramer::HandOverBoth() noexcept {
    HandOver(walk_.header, false);
    HandOver(walk_.information, true);
}

void RecordFramer::FinishSkipped() noexcept {
    if (!skipping_) return;
    skipping_ = false;
    if (lines_ != nullptr) {
        (skippingInformation_ ? lines_->informationLength : lines_->headerLength) =
            skippedLength_;
    }
}

void RecordFramer::LeaveLineNumber(bool failed) noexcept {
    if (lines_ == nullptr) return;
    const std::uint64_t linesRead = linesBefore_ + at_;
    if (failed) {
        LeaveLineOfFailure(*lines_, linesRead, finished_, BytesRead() == 0);
    } else {
        lines_->lineNumber = linesRead;
    }
}

}  // namespace logpellmark
