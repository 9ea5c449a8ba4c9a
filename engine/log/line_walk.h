// The walk over a list of line ends that frames them into records: which line is a header,
// which its information line, which records are handed over and where the yields fall. The
// record framer walks the blocks it reads with it, the chunk framer each chunk of a log file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "line_reader.h"
#include "log_record.h"
#include "report_kinds.h"
#include "station_field.h"
#include "station_patterns.h"

namespace logpellmark {

// IsHeaderLine for a line that begins with `first` and ends at `end`, with the word looked for
// while the line's end was found.
[[gnu::always_inline]] inline bool ReadsAsHeader(char first, std::uint32_t end) noexcept {
    return BeginsWithDigit({&first, 1}) && !LineReader::HoldsWord(end);
}

// A line by its place in the walked data; kNone when there is none.
struct WalkedLine {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t start = kNone;
    std::size_t length = 0;
};

// What decides the walk, fixed for a run.
struct LineWalkRules {
    // Records of the kinds `noticed` are handed over too, marked as not considered.
    LineWalkRules(const ReportKinds& considered, const ReportKinds& noticed,
                  const StationMatcher* stations, bool yieldAfterConsidered)
        : kinds(considered),
          handedOver(considered.With(noticed)),
          wanted(stations),
          yields(yieldAfterConsidered) {
        for (int c = 0; c < 256; ++c) {
            const bool isConsidered = kinds.Has(static_cast<char>(c));
            kindBits[static_cast<std::size_t>(c)] = static_cast<unsigned char>(
                (isConsidered ? kConsidered : 0) |
                (handedOver.Has(static_cast<char>(c)) ? kHandedOver : 0) |
                (isConsidered && yields ? kYieldAfter : 0));
        }
    }

    ReportKinds kinds;       // the report kinds considered
    ReportKinds handedOver;  // those and the kinds noticed
    // Asked of each header's station: a record whose station it does not match is passed
    // over. Null: none is.
    const StationMatcher* wanted = nullptr;
    bool yields = false;  // whether considered records are followed by yields

    // What an information line's first byte says, in one look: considered, handed over, and
    // followed by a yield (considered, where there are yields).
    static constexpr unsigned char kConsidered = 1;
    static constexpr unsigned char kHandedOver = 2;
    static constexpr unsigned char kYieldAfter = 4;
    std::array<unsigned char, 256> kindBits{};
};

// Where the walk stands, carried from line to line and from one list of ends to the next.
struct LineWalk {
    std::size_t next = 0;          // where the next line starts
    bool wantInformation = false;  // the next line is the information line of `header`
    bool yieldDue = false;         // a yield comes before the next line read as a header
    bool stationMayBeWanted = true;  // the quick look at the station of `header` says it may be
    StationPlace station;          // the station of `header`, when it is a header
    WalkedLine header;             // the line read last as a header, accepted or not
    WalkedLine information;        // the line read last as an information line
    std::uint64_t recordsFound = 0;
};

enum class WalkEnd {
    ListEnd,    // every end of the list was walked
    Record,     // a record to hand over: `at` is its information line
    Stopped,    // the sink asked for a stop at a yield: `next` is the line about to be read
    Malformed,  // `at` is a header whose station is malformed
    Refused,    // the sink will not have the line at `at` read here (read as a header)
};

// Walks the lines whose ends are ends[at, count) (a line ends at Place(end) + offset), from
// `walk.next` on, in `data`, which may be read kHeaderReadAhead bytes past every line. The sink:
//   static constexpr bool kRefuses;  whether it may refuse a line, asked by
//   bool Refuses(at, start, end);    before a line is read as a header
//   static constexpr bool kYields;   false for a walk with no yields, which tells of none
//   static constexpr bool kKeepsYields;  whether it never stops at a yield, and is told by
//   void KeepYield(start, due);      before every line read as a header, whether a yield is
//                                    due there; or else by
//   bool Yield(start);               a yield before the line at `start`; true for a stop
//   bool Record(header, information, station, at, considered);  a record to hand over, its
//                                    information line at `at`; true to end the walk there
//
// With `fetchEnd`, where the data held ends, the data some way on is asked for while the walk
// goes, so that the search for line ends that follows finds it at hand.
template <typename Sink>
inline WalkEnd WalkLines(const char* data, const std::uint32_t* ends, std::size_t count,
                         std::size_t offset, std::size_t& at, LineWalk& walk,
                         const LineWalkRules& rules, Sink& sink, std::size_t fetchEnd = 0) {
    constexpr std::size_t kFetchAhead = 16 * 1024;
    // The walk's state in locals: they stay in registers, whatever the sink stores.
    std::size_t next = walk.next;
    std::size_t i = at;
    bool wantInformation = walk.wantInformation;
    bool yieldDue = walk.yieldDue;
    bool mayBeWanted = walk.stationMayBeWanted;
    StationPlace station = walk.station;
    WalkedLine header = walk.header;
    WalkedLine information = walk.information;
    std::uint64_t records = walk.recordsFound;
    const unsigned char* const kindBits = rules.kindBits.data();
    const StationMatcher* const wanted = rules.wanted;
    WalkEnd reason = WalkEnd::ListEnd;
    // Reads line `line` as the information line of `header`; true when the walk ends at its
    // record.
    const auto takeInformation = [&](std::size_t line) {
        const std::size_t start = next;
        const std::size_t end = LineReader::Place(ends[line]) + offset;
        next = LineReader::StartAfter(data, end);
        // The information line, whatever it holds; it is never looked at as a header.
        ++records;
        information = {start, end - start};
        // A record of a considered kind is followed by a yield, whether it is handed over or
        // not. Most records are of stations no one wants, and their kinds come in no order a
        // processor could guess: one test, without a branch to guess before it, passes them
        // over. (An empty line's first byte is its own CR or LF, which is no report kind.)
        const unsigned bits = kindBits[static_cast<unsigned char>(data[start])];
        if constexpr (Sink::kYields) {
            yieldDue = yieldDue | ((bits & LineWalkRules::kYieldAfter) != 0);
        }
        if (!(((bits & LineWalkRules::kHandedOver) != 0) & mayBeWanted)) return false;
        const char* const call = data + header.start + station.start;
        if (wanted != nullptr && !wanted->AnyPatternMatchesHeld({call, station.length})) {
            return false;
        }
        return sink.Record(header, information, station, line,
                           (bits & LineWalkRules::kConsidered) != 0);
    };
    if (wantInformation && i < count) {
        wantInformation = false;
        if (takeInformation(i)) {
            reason = WalkEnd::Record;
        } else {
            ++i;
        }
    }
    // Each turn reads a line as a header and, when it is one, its information line after it.
    for (; i < count && reason == WalkEnd::ListEnd; ++i) {
        const std::size_t start = next;
        const std::size_t end = LineReader::Place(ends[i]) + offset;
        const std::size_t length = end - start;
        next = LineReader::StartAfter(data, end);
        if constexpr (Sink::kRefuses) {
            if (sink.Refuses(i, start, end)) [[unlikely]] {
                next = start;
                reason = WalkEnd::Refused;
                break;
            }
        }
        if constexpr (Sink::kYields && Sink::kKeepsYields) {
            // A sink that only keeps its yields takes this one without a branch to guess:
            // the records before it came in no order a processor could learn.
            sink.KeepYield(start, yieldDue);
            yieldDue = false;
        } else if constexpr (Sink::kYields) {
            if (yieldDue) {
                yieldDue = false;
                if (sink.Yield(start)) {
                    next = start;
                    reason = WalkEnd::Stopped;
                    break;
                }
            }
        }
        header = {start, length};
        // An empty line's first byte is its own CR or LF, not a digit: no test for emptiness.
        if (!ReadsAsHeader(data[start], ends[i])) continue;
        // A malformed header ends the walk here, even when it is the last line.
        const StationPlace found = StationIfWellFormed(data + start, length);
        if (IsMalformed(found)) [[unlikely]] {
            reason = WalkEnd::Malformed;
            break;
        }
        station = found;
        // Only the quick look here: the patterns are asked once a record would be handed
        // over, which few are.
        mayBeWanted =
            wanted == nullptr || wanted->MayMatch({data + start + station.start, station.length});
        if (i + 1 == count) [[unlikely]] {
            // Its information line is in the next list.
            wantInformation = true;
            i = count;
            break;
        }
        __builtin_prefetch(data + std::min(next + kFetchAhead, fetchEnd));
        if (takeInformation(++i)) {
            reason = WalkEnd::Record;
            break;
        }
    }
    walk.next = next;
    walk.wantInformation = wantInformation;
    walk.yieldDue = yieldDue;
    walk.stationMayBeWanted = mayBeWanted;
    walk.station = station;
    walk.header = header;
    walk.information = information;
    walk.recordsFound = records;
    at = i;
    return reason;
}

}  // namespace logpellmark
