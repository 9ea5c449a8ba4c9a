// Frames a log into records: lines in, records (a header line and the information line after
// it) or skipped lines out, with the run's yield points, the log's line numbers and the lines
// read last, which a failure report shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "current_lines.h"
#include "line_reader.h"
#include "line_walk.h"
#include "log_framer.h"
#include "log_record.h"
#include "report_kinds.h"
#include "station_patterns.h"

namespace logpellmark {

// Reads one log and hands over its records one at a time, in log order:
//
//     RecordFramer framer(log, name, lines, yield);
//     try {
//         FramedRecord record;
//         while (framer.Next(record)) { ... }
//     } catch (...) {
//         framer.LeaveLinesAtFailure(...);
//         throw;
//     }
//
// A line that is no header, a header followed by an information line of another kind, and a
// header that ends the log are passed over. A line the framer has no use for is not held whole
// past 64 KiB, however long it is: only its start and length are kept, for a report.
class RecordFramer : public LogFramer {
public:
    // Reads `log`, which stays the caller's; `name` names it in failures. `lines`, when not
    // null, is where the lines read last are left. `yield`, when set, is asked once before the
    // first header search and once after every record handed over, each time only when a line
    // follows, just before that line is read; and at every block read while one line runs on
    // past a block, so that a line of any length is read with yields.
    // `kinds` are the report kinds considered; records of the kinds in `noticed` are handed over
    // too, marked as not considered.
    // `wanted`, when not null, is asked of each record's station before it is handed over: a
    // record whose station it surely does not match is passed over (its yield still follows).
    RecordFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                 const ReportKinds& kinds = ReportKinds::Default(),
                 const ReportKinds& noticed = ReportKinds::None(),
                 const StationMatcher* wanted = nullptr);

    // Where a framer takes over from another, at a line the other would have read as a header
    // next: the bytes and lines of the log before it, and whether a yield is due before it.
    // The log is read from where `log` stands.
    struct TakeOver {
        std::uint64_t bytesBefore = 0;
        std::uint64_t linesBefore = 0;
        bool yieldDue = false;
        YieldStride stride;  // which yields ask the hook, as they were before
    };
    RecordFramer(std::FILE* log, std::string name, CurrentLines* lines, Yield yield,
                 const LineWalkRules& rules, const TakeOver& takeOver);

    bool Next(FramedRecord& record) override;
    bool Stopped() const noexcept override { return stopped_; }
    std::uint64_t RecordsFound() const noexcept override { return walk_.recordsFound; }
    bool BeginsAsUtf16() const noexcept override { return beginsAsUtf16_; }
    std::uint64_t BytesFramed() const noexcept override {
        return bytesBefore_ + reader_.BytesBefore(walk_.next);
    }
    std::uint64_t BytesRead() const noexcept override {
        return bytesBefore_ + reader_.BytesBefore(reader_.End());
    }
    void LeaveLinesAtFailure(bool outOfMemory) noexcept override;

private:
    // A line held in the reader's data, by place; kNone when there is none to hand over.
    using HeldLine = WalkedLine;
    struct BlockSink;

    // Walks the lines of the block's line ends from `at_` on; true with a record, false at the
    // block's end or at a stop.
    bool WalkBlock(FramedRecord& record);
    // With no line end left in the block: skips a long line the framer has no use for, and
    // reads the next block. False at the log's end or at a stop.
    bool ReadOn();
    // Asks the yield hook when a yield is due before the line at `nextLine`; true for a stop.
    bool YieldBefore(std::size_t nextLine);
    // Asks the yield hook at a yield at `place` of the log, where the stride asks it there.
    bool YieldAt(std::uint64_t place);
    // Asks the yield hook while the line at `next_` runs on past a block; true for a stop.
    bool YieldInLongLine();
    // Ends the log: leaves the lines read last and the line number. Gives false.
    bool Finish() noexcept;

    // Leaves a line for the caller: its start, as much as a report shows, and its length.
    void LeaveLine(bool information, std::string_view line, std::uint64_t length) noexcept;
    void HandOver(HeldLine& held, bool information) noexcept;
    void HandOverBoth() noexcept;
    void FinishSkipped() noexcept;
    void LeaveLineNumber(bool failed) noexcept;

    LineReader reader_;
    const LineWalkRules rules_;
    CurrentLines* lines_;
    Yield yield_;
    // The bytes of the log before where the reader began.
    const std::uint64_t bytesBefore_ = 0;
    YieldStride stride_;

    LineReader::LineEnds found_{nullptr, 0, 0};
    // The line of the block being looked at, and the lines of the log before the block: the
    // line a failure names.
    std::size_t at_ = 0;
    std::uint64_t linesBefore_ = 0;
    // Where the walk stands in the reader's data; its header and information lines are the
    // lines read last, handed to the caller when the framer ends or before the reader drops
    // them: a copy per line read would cost more than the rest of the run.
    LineWalk walk_;
    // Whether the last call handed over a record (whose information line is at `at_`).
    bool handedOver_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    bool beginsAsUtf16_ = false;
    bool startLookedAt_ = false;

    // A long line the framer has no use for (see ReadOn) is not held whole: its bytes are
    // dropped block by block, and only its start and length are left for the caller.
    bool skipping_ = false;
    bool skippingInformation_ = false;
    std::uint64_t skippedLength_ = 0;
};

}  // namespace logpellmark
