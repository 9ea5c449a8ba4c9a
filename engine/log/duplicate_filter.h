// Records heard twice: the same station, destination and report again within a few seconds,
// as a packet reaches a station twice through digipeaters or gateways. APRS programs take such
// a packet once; so does a run asked to (--dedupe).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace logpellmark {

class DuplicateFilter {
public:
    // The usual window of APRS programs: 30 seconds.
    static constexpr std::int64_t kDefaultSeconds = 30;

    explicit DuplicateFilter(std::int64_t seconds) : seconds_(seconds) {}

    // Yes when a record of `station` with the same destination and information was let
    // through at most `seconds` before or after `time` (seconds on the log's clock): a repeat,
    // to be left out. Otherwise the record is remembered, and no. A record whose time could not
    // be read is never a repeat, and is not remembered.
    bool IsRepeat(std::string_view station, std::string_view destination,
                  std::string_view information, std::optional<std::int64_t> time);

private:
    struct Heard {
        std::int64_t time;
        std::string packet;  // destination, a line feed (no line holds one), information
    };
    std::int64_t seconds_;
    // Each station's records let through lately, oldest first; older ones are dropped as
    // later records of the station come.
    std::unordered_map<std::string, std::vector<Heard>> heard_;
};

}  // namespace logpellmark
