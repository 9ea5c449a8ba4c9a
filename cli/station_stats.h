// The table --stats prints after a run: for each station copied, its records, the first and
// last time it was heard, the positions read from its reports, the distance between them and
// its top speed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "record_writer.h"
#include "time_zone.h"

namespace logpellmark {

class StationStats {
public:
    // `logClock`: the clock the log was stamped on, for the UTC times shown.
    explicit StationStats(const TimeZone& logClock) : logClock_(logClock) {}

    // Counts a record copied; its report must be decoded.
    void Add(const ChosenRecord& record);

    // The table: a heading, a line per station in the order they were first copied, and a
    // total; times in ISO 8601 UTC, "-" where none could be read; the distance in km along the
    // great circles from each of a station's positions to its next, in log order; the top speed
    // its reports gave, in km/h, "-" where none gave one. Station names are in the log's
    // character set, their control bytes in caret notation, and padded by the characters they
    // show as; everything else is ASCII.
    std::string Table() const;

private:
    struct Station {
        std::string name;  // as shown
        std::uint64_t records = 0;
        std::uint64_t positions = 0;
        std::optional<std::int64_t> first;
        std::optional<std::int64_t> last;
        double distanceKm = 0;
        std::optional<AprsPosition> lastPosition;
        std::optional<double> topSpeedKmh;
    };
    TimeZone logClock_;
    std::vector<Station> stations_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace logpellmark
