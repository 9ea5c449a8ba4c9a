// The table --stats prints after a run: for each station copied, its records, the first and
// last time it was heard, the positions read from its reports, the distance between them and
// its top speed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "record_writer.h"
#include "time_zone.h"

namespace logpellmark {

class StationStats {
public:
    // `logClock`: the clock the log was stamped on, for the UTC times shown.
    explicit StationStats(const TimeZone& logClock) : logClock_(logClock) {}

    // Counts a record copied; its report must be decoded.
    void Add(const ChosenRecord& record);

    // Writes the table a line at a time: a heading, a line per station in the order they were
    // first copied, and a total; times in ISO 8601 UTC, "-" where none could be read; the
    // distance in km along the great circles from each of a station's positions to its next, in
    // log order; the top speed its reports gave, in km/h, "-" where none gave one. Station names
    // are in the log's character set, their control bytes in caret notation, and padded by the
    // characters they show as; everything else is ASCII.
    void WriteTable(const std::function<void(std::string_view)>& write) const;

private:
    struct Station {
        std::string name;  // as the log spells it
        std::uint64_t records = 0;
        std::uint64_t positions = 0;
        std::optional<std::int64_t> first;
        std::optional<std::int64_t> last;
        double distanceKm = 0;
        std::optional<AprsPosition> lastPosition;
        std::optional<double> topSpeedKmh;
    };
    TimeZone logClock_;
    // A deque, so that a million stations cost no copying as it grows, and the names the
    // index views stay where they are.
    std::deque<Station> stations_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace logpellmark
