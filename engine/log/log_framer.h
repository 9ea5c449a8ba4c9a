// How a run reads a log: record after record, in log order, with the run's yields between
// them. A stream is read line by line as it comes (the record framer); a regular file is framed
// in chunks, side by side where more than one processor may be used (the chunked framer).
// Both hand over the same records with the same yields, and leave the same lines for a report.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "current_lines.h"
#include "report_kinds.h"
#include "station_patterns.h"

namespace logpellmark {

// A record whose information line carries a considered report kind; the views hold until the
// next call to Next.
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

// Which of a log's yields the framer asks its yield hook at: its first, one in every `every`
// after it, and the first after each MiB read since the hook was asked; the others pass
// without it. Every one where `every` is 1.
struct YieldStride {
    static constexpr std::uint64_t kMostBytesBetween = std::uint64_t{1} << 20;

    std::uint32_t every = 1;
    // Since the hook was last asked: the yields passed, and where it was asked.
    std::uint64_t passed = 0;
    std::uint64_t askedAt = 0;
    bool asked = false;

    // Whether the hook is asked at the yield at `place`, each place of the log after the last.
    bool Asks(std::uint64_t place) noexcept {
        if (asked && passed + 1 < every && place - askedAt < kMostBytesBetween) {
            ++passed;
            return false;
        }
        Asked(place);
        return true;
    }
    // The first of the yields at base + places[from, to) (in order) that the hook is asked at,
    // or `to`, with those before it passed; the caller then calls Asked.
    std::size_t NextAsked(const std::uint32_t* places, std::size_t from, std::size_t to,
                          std::uint64_t base) noexcept {
        if (!asked || from >= to) return from;
        const std::uint64_t left = every - 1 > passed ? every - 1 - passed : 0;
        std::size_t at = left < to - from ? from + static_cast<std::size_t>(left) : to;
        // Sooner, the first yield a MiB past the last one asked.
        const std::uint64_t sooner = askedAt + kMostBytesBetween;
        const auto soonerAt = static_cast<std::uint32_t>(sooner <= base ? 0 : sooner - base);
        at = static_cast<std::size_t>(std::lower_bound(places + from, places + at, soonerAt) -
                                      places);
        passed += at - from;
        return at;
    }
    void Asked(std::uint64_t place) noexcept {
        asked = true;
        passed = 0;
        askedAt = place;
    }
};

// Leaves the line a failure happened at, after `linesRead` lines: the one after them, unless
// the log was read to its end. A failure before the log gave a byte (a folder given as the
// log, say) is at no line.
inline void LeaveLineOfFailure(CurrentLines& lines, std::uint64_t linesRead, bool finished,
                               bool noByte) noexcept {
    lines.lineNumber = linesRead + (!finished && !noByte ? 1 : 0);
    if (!finished && noByte) lines.step = RunStep::BeforeAnyLine;
}

class LogFramer {
public:
    // Asked at each yield point with the bytes of the log before the line about to be read;
    // answers whether to stop there.
    using Yield = std::function<bool(std::uint64_t bytesRead)>;

    virtual ~LogFramer() = default;

    // The next record; false at the log's end or at a stop, with the lines read last and the
    // line number left for the caller. Throws Failure when the log cannot be read, is cut while
    // it is read (62), or holds a malformed header (5).
    virtual bool Next(FramedRecord& record) = 0;
    // Whether the framer ended at a yield because a stop was asked for.
    virtual bool Stopped() const noexcept = 0;
    // The records found so far (a header line and the line after it), whatever their reports.
    virtual std::uint64_t RecordsFound() const noexcept = 0;
    // Whether the log begins as UTF-16 text does (a byte order mark, or a zero byte beside
    // nearly every character): UI-View writes 8-bit logs, so such a file holds no record.
    virtual bool BeginsAsUtf16() const noexcept = 0;
    // Bytes of the log before the next line to be read, and the bytes of the log read so far.
    virtual std::uint64_t BytesFramed() const noexcept = 0;
    virtual std::uint64_t BytesRead() const noexcept = 0;
    // Leaves the lines read last and the line the failure happened at, after a failure thrown
    // by Next or by the caller's work on the record it handed over. With `outOfMemory`, the line
    // that was being read when memory ran out is the one shown (as far as it was read).
    virtual void LeaveLinesAtFailure(bool outOfMemory) noexcept = 0;
};

// How a regular file is framed. By default in chunks of kDefaultChunkBytes, on a thread for
// each processor but one (up to kMostFramingThreads) and on the run's own thread, which frames
// the chunks no thread has taken while it waits for the next one; or on the run's own thread
// alone where there is one processor.
struct LogReading {
    static constexpr std::size_t kDefaultChunkBytes = std::size_t{512} << 10;
    static constexpr unsigned kMostFramingThreads = 4;
    // Threads that frame chunks besides the run's own; 0: the run frames each chunk itself.
    std::optional<unsigned> threads;
    std::size_t chunkBytes = kDefaultChunkBytes;
    // No: a regular file is read line by line as any stream is.
    bool chunked = true;
    // Whether a log's chunks are framed in windows of the file mapped (where the system maps
    // files) rather than read into buffers; by default, for a log of kSmallestMappedLog or
    // more, where the system keeps the file in large folios (LogMapping::KeepsLargeFolios).
    std::optional<bool> mapped = std::nullopt;
    static constexpr std::uint64_t kSmallestMappedLog = std::uint64_t{64} << 20;
};

// The framer for `log` (which stays the caller's), named `name` in failures: the chunked one
// for a regular file, the record framer for anything else. `lines`, when not null,
// is where the lines read last are left. `yield`, when set, is asked once before the first
// header search and once after every considered record, each time only when a line follows,
// and at every block read while one line runs on past a block, at the yields `yieldEvery`
// picks (see YieldStride). `kinds` are the report kinds
// considered; records of the kinds in `noticed` are handed over too, marked as not considered.
// `wanted`, when not null, is asked of each record's station before it is handed over: a
// record whose station it surely does not match is passed over (its yield still follows).
std::unique_ptr<LogFramer> OpenLogFramer(std::FILE* log, std::string name, CurrentLines* lines,
                                         LogFramer::Yield yield, std::uint32_t yieldEvery,
                                         const ReportKinds& kinds, const ReportKinds& noticed,
                                         const StationMatcher* wanted,
                                         const LogReading& reading);

}  // namespace logpellmark
