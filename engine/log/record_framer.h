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
#include "log_record.h"
#include "report_kinds.h"
#include "station_patterns.h"

namespace logpellmark {

// A record whose information line carries a considered report kind; the views point into the
// framer's data and hold until the next call to Next.
struct FramedRecord {
    std::string_view header;
    std::string_view information;
    // The header's station, as StationOfHeader gives it: a view into `header`.
    std::string_view station;
    // No when the record's kind is one the framer was asked to tell of though it is not
    // considered (a position report with a time stamp, when those are left out): it is handed
    // over to be counted only, and no yield follows it.
    bool considered = true;
};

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
class RecordFramer {
public:
    // Asked at each yield point with the bytes of the log before the line about to be read;
    // answers whether to stop there.
    using Yield = std::function<bool(std::uint64_t bytesRead)>;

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

    // The next record; false at the log's end or at a stop, with the lines read last and the
    // line number left for the caller. Throws Failure when the log cannot be read, is cut while
    // it is read (62), or holds a malformed header (5).
    bool Next(FramedRecord& record);

    // Whether the framer ended at a yield because a stop was asked for.
    bool Stopped() const noexcept { return stopped_; }

    // The records found so far (a header line and the line after it), whatever their reports.
    std::uint64_t RecordsFound() const noexcept { return recordsFound_; }
    // Whether the log begins as UTF-16 text does (a byte order mark, or a zero byte beside
    // nearly every character): UI-View writes 8-bit logs, so such a file holds no record.
    bool BeginsAsUtf16() const noexcept { return beginsAsUtf16_; }

    // Bytes of the log before the next line to be read, and the bytes of the log read so far.
    std::uint64_t BytesFramed() const noexcept { return reader_.BytesBefore(next_); }
    std::uint64_t BytesRead() const noexcept { return reader_.BytesBefore(reader_.End()); }

    // Leaves the lines read last and the line the failure happened at, after a failure thrown
    // by Next or by the caller's work on the record it handed over. With `outOfMemory`, the line
    // that was being read when memory ran out is the one shown (as far as it was read).
    void LeaveLinesAtFailure(bool outOfMemory) noexcept;

private:
    // A line held in the reader's data, by place; kNone when there is none to hand over.
    struct HeldLine {
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t start = kNone;
        std::size_t length = 0;
    };

    // Walks the lines of the block's line ends from `at_` on; true with a record, false at the
    // block's end or at a stop.
    bool WalkLines(FramedRecord& record);
    // With no line end left in the block: skips a long line the framer has no use for, and
    // reads the next block. False at the log's end or at a stop.
    bool ReadOn();
    // Asks the yield hook when a yield is due before the line at `nextLine`; true for a stop.
    bool YieldBefore(std::size_t nextLine);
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
    const ReportKinds kinds_;
    const ReportKinds handedOverKinds_;  // the kinds considered and the kinds noticed
    const StationMatcher* wanted_;
    CurrentLines* lines_;
    Yield yield_;
    const bool yields_;  // whether there is a yield hook at all

    LineReader::LineEnds found_{nullptr, 0, 0};
    // The line of the block being looked at, and the lines of the log before the block: the
    // line a failure names.
    std::size_t at_ = 0;
    std::uint64_t linesBefore_ = 0;
    std::size_t next_ = 0;  // where the next line starts in the reader's data
    // Whether the next line is the information line of the current header line, and where
    // that header's station lies.
    bool wantInformation_ = false;
    StationPlace station_;
    // Whether that station may be one `wanted_` matches.
    bool stationMayBeWanted_ = true;
    bool yieldDue_;
    // Whether the last call handed over a record (whose information line is at `at_`).
    bool handedOver_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    std::uint64_t recordsFound_ = 0;
    bool beginsAsUtf16_ = false;
    bool startLookedAt_ = false;

    // The lines read last, handed to the caller when the framer ends or before the reader
    // drops them: a copy per line read would cost more than the rest of the run.
    HeldLine currentHeader_;
    HeldLine currentInformation_;

    // A long line the framer has no use for (see ReadOn) is not held whole: its bytes are
    // dropped block by block, and only its start and length are left for the caller.
    bool skipping_ = false;
    bool skippingInformation_ = false;
    std::uint64_t skippedLength_ = 0;
};

}  // namespace logpellmark
