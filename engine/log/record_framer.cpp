// The record framer: walks the line reader's lines, pairing each header with the information
// line after it, and keeps the lines read last for a report.
#include "record_framer.h"

#include <algorithm>
#include <utility>

#include "report_line.h"

namespace logpellmark {

namespace {

// A line the framer skips is held whole up to this length; past it only its start is kept.
constexpr std::size_t kLongestHeldSkippedLine = 64 * 1024;

// Whether `start`, the first bytes of a file, begins as UTF-16 text does: a byte order mark, or
// a zero byte at every second place of at least the first few characters.
bool LooksLikeUtf16(std::string_view start) noexcept {
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    constexpr std::size_t kLooked = 64;
    const std::size_t looked = std::min(start.size(), kLooked) & ~std::size_t{1};
    if (looked < 8) return false;
    std::size_t zeroAtEven = 0, zeroAtOdd = 0;
    for (std::size_t i = 0; i < looked; i += 2) {
        zeroAtEven += start[i] == '\0';
        zeroAtOdd += start[i + 1] == '\0';
    }
    const std::size_t pairs = looked / 2;
    // Nearly all zero on one side, hardly any on the other: ASCII characters in 16 bits.
    return (zeroAtOdd * 8 >= pairs * 7 && zeroAtEven * 8 <= pairs) ||
           (zeroAtEven * 8 >= pairs * 7 && zeroAtOdd * 8 <= pairs);
}

}  // namespace

RecordFramer::RecordFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                           const ReportKinds& kinds, const ReportKinds& noticed,
                           const StationMatcher* wanted)
    : reader_(log, std::move(name), LineReader::kDefaultBlockSize, kNotHeaderWord),
      kinds_(kinds),
      handedOverKinds_(kinds.With(noticed)),
      wanted_(wanted),
      lines_(lines),
      yield_(std::move(yield)),
      yields_(static_cast<bool>(yield_)),
      yieldDue_(yields_) {
    static_assert(LineReader::kReadAhead >= kHeaderReadAhead);
}

bool RecordFramer::Next(FramedRecord& record) {
    if (handedOver_) {
        handedOver_ = false;
        ++at_;
    }
    for (;;) {
        if (found_.count > 0) {
            if (WalkLines(record)) return true;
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
            skippedLength_ += end - next_;
            FinishSkipped();
            next_ = reader_.NextStart(end);
            at_ = 1;
        }
    }
}

bool RecordFramer::WalkLines(FramedRecord& record) {
    const char* const data = reader_.Data();
    for (; at_ < found_.count; ++at_) {
        const std::size_t start = next_;
        const std::size_t end = LineReader::Place(found_.ends[at_]) + found_.offset;
        const std::size_t length = end - start;
        next_ = reader_.NextStart(end);
        // An empty line's first byte is its own CR or LF, neither a digit nor a report kind,
        // so the first-byte tests below need no test for emptiness.
        const char first = data[start];

        if (!wantInformation_) {
            if (YieldBefore(start)) {
                next_ = start;
                return false;
            }
            currentHeader_ = {start, length};
            // IsHeaderLine, with the word looked for while the line's end was found.
            if (!BeginsWithDigit({&first, 1}) || LineReader::HoldsWord(found_.ends[at_])) {
                continue;
            }
            // A malformed header fails the run here, even when it is the last line.
            station_ = StationInBuffer(data + start, length);
            stationMayBeWanted_ =
                wanted_ == nullptr ||
                !wanted_->SurelyMatchesNone({data + start + station_.start, station_.length});
            wantInformation_ = true;
            continue;
        }

        // The information line, whatever it holds; it is never looked at as a header.
        wantInformation_ = false;
        ++recordsFound_;
        currentInformation_ = {start, length};
        // A record of a considered kind is followed by a yield, whether it is handed over or
        // not. Most records are of stations no one wants, and their kinds come in no order a
        // processor could guess: one test, without a branch to guess before it, passes them
        // over.
        const bool considered = kinds_.Has(first);
        yieldDue_ = yieldDue_ | (considered & yields_);
        if (!(handedOverKinds_.Has(first) & stationMayBeWanted_)) continue;
        record.considered = considered;
        record.header = {data + currentHeader_.start, currentHeader_.length};
        record.information = {data + start, length};
        record.station = {record.header.data() + station_.start, station_.length};
        handedOver_ = true;
        return true;
    }
    return false;
}

bool RecordFramer::ReadOn() {
    // Past the log's last line `next_` lies one beyond the data.
    const std::size_t open = next_ < reader_.End() ? reader_.End() - next_ : 0;
    if (!skipping_ && open > kLongestHeldSkippedLine) {
        // A line is needed whole only as a header, or as the information line of a record
        // that is handed over (counted ones too); any other is skipped unread.
        const char first = reader_.Data()[next_];
        const bool skipped = wantInformation_ ? !handedOverKinds_.Has(first)
                                              : !BeginsWithDigit({&first, 1}) ||
                                                    reader_.OpenLineHoldsWord();
        if (skipped) {
            if (!wantInformation_ && YieldBefore(next_)) return false;
            HandOverBoth();
            LeaveLine(wantInformation_, {reader_.Data() + next_, kCurrentLineBytesKept}, open);
            skipping_ = true;
            skippingInformation_ = wantInformation_;
            skippedLength_ = 0;
            if (wantInformation_) ++recordsFound_;  // a record of a kind not copied
            wantInformation_ = false;
        }
    }
    if (YieldInLongLine()) return false;
    std::size_t keepFrom;
    if (skipping_) {
        skippedLength_ += reader_.End() - next_;
        keepFrom = reader_.End();
    } else {
        // The current header line is one of the last two read: keep it. The information line
        // may be far back.
        keepFrom = std::min(next_, currentHeader_.start);
        if (currentInformation_.start < keepFrom) HandOver(currentInformation_, true);
    }
    if (!reader_.Read(keepFrom, next_)) return false;
    for (HeldLine* held : {&currentHeader_, &currentInformation_}) {
        if (held->start != HeldLine::kNone) held->start -= keepFrom;
    }
    return true;
}

bool RecordFramer::YieldBefore(std::size_t nextLine) {
    if (!yieldDue_) return false;
    yieldDue_ = false;
    stopped_ = yield_(reader_.BytesBefore(nextLine));
    return stopped_;
}

bool RecordFramer::YieldInLongLine() {
    // A line skipped is dropped block by block; one held grows past a block. Past the log's
    // last line `next_` lies one beyond the data.
    const std::size_t open = next_ < reader_.End() ? reader_.End() - next_ : 0;
    if (!yields_ || (!skipping_ && open <= LineReader::kDefaultBlockSize)) return false;
    stopped_ = yield_(reader_.BytesBefore(reader_.End()));
    return stopped_;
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
    if (outOfMemory && !wasSkipping && !finished_ && reader_.End() > next_) {
        const std::size_t open = reader_.End() - next_;
        LeaveLine(wantInformation_, {reader_.Data() + next_, std::min(open, kCurrentLineBytesKept)},
                  open);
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
    HandOver(currentHeader_, false);
    HandOver(currentInformation_, true);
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
    // A failure before the log gave a byte (a folder given as the log, say) is at no line.
    const bool noByte = reader_.BytesBefore(reader_.End()) == 0;
    const bool atALine = failed && !finished_ && !noByte;
    lines_->lineNumber = linesBefore_ + at_ + (atALine ? 1 : 0);
    if (failed && !finished_ && noByte) lines_->step = RunStep::BeforeAnyLine;
}

}  // namespace logpellmark
