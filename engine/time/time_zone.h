// The log's clock: UI-View stamps its records with the PC's local time, and a time zone tells
// how that time becomes UTC on every day, daylight saving time included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "zone_rule.h"

namespace logpellmark {

class TimeZone {
public:
    // UTC itself.
    TimeZone();
    // A clock always `seconds` ahead of UTC.
    static TimeZone FixedOffset(std::int32_t seconds);
    // A zone that runs `offsetBefore` ahead of UTC until its first change; `changes` in time
    // order; `after` the yearly rule after the last change (none: the last offset stays).
    TimeZone(std::int32_t offsetBefore, std::vector<ZoneChange> changes,
             std::optional<ZoneRule> after);

    // The zone a name gives: an IANA name ("Europe/Berlin") from the system's zone data (on
    // Linux the folder TZDIR names, else /usr/share/zoneinfo), or a POSIX TZ string
    // ("CET-1CEST,M3.5.0,M10.5.0/3"). None when it gives none (Windows has no zone data: only
    // the TZ strings are read there).
    static std::optional<TimeZone> Named(std::string_view name);
    // The machine's own zone: on Linux the one TZ names, else /etc/localtime, as the C library
    // reads them; on Windows the system's rules, year by year. UTC when none can be read.
    static TimeZone Local();

    // Seconds the clock runs ahead of UTC at a UTC time.
    std::int32_t OffsetAt(std::int64_t utcSeconds) const;
    // The UTC time of a time on this clock (seconds since 1970-01-01 00:00 on it). A time the
    // clock skipped (moved forward over it) is read with the offset before the change; a time
    // it showed twice (moved back) as the first of the two.
    std::int64_t UtcOfLocal(std::int64_t localSeconds) const;

private:
    struct Rules {
        std::int32_t offsetBefore = 0;
        std::vector<ZoneChange> changes;
        std::optional<ZoneRule> after;
    };
    std::int64_t UtcOfLocalUncached(std::int64_t localSeconds) const;

    std::shared_ptr<const Rules> rules_;
    // The local day last converted, where one offset held all of it: records come in time
    // order, so nearly every conversion is a look here. Each copy keeps its own; one object is
    // for one thread at a time.
    mutable std::int64_t cachedDay_ = INT64_MIN;
    mutable std::int32_t cachedOffset_ = 0;
};

}  // namespace logpellmark
