// A zone's yearly rule, as a POSIX TZ string writes it ("CET-1CEST,M3.5.0,M10.5.0/3"): its
// standard offset and, where it keeps daylight saving time, the two days and times it changes.
// Zone files end with such a rule for the years after their last listed change, and Windows
// gives its zones' rules year by year in the same terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace logpellmark {

// The day of a year a change falls on.
struct ZoneRuleDay {
    enum class Form {
        JulianNoLeap,  // "Jn": day 1 to 365, 29 February never counted
        ZeroBased,     // "n": day 0 to 365, 29 February counted
        MonthWeekDay,  // "Mm.w.d": weekday d (0 Sunday) of week w (1 to 4; 5 the last) of month m
    };
    Form form = Form::MonthWeekDay;
    int day = 0;      // n, or d for MonthWeekDay
    int week = 0;
    int month = 0;
};

struct ZoneRule {
    // Seconds east of UTC (note: a POSIX string writes them west, "CET-1" for +01:00).
    std::int32_t standardOffset = 0;
    struct Daylight {
        std::int32_t offset = 0;
        ZoneRuleDay startDay;
        std::int32_t startTime = 7200;  // seconds after midnight of the clock before the change
        ZoneRuleDay endDay;
        std::int32_t endTime = 7200;
    };
    std::optional<Daylight> daylight;
};

// The rule a POSIX TZ string gives (RFC 8536's extensions included: hours up to 167 and
// negative times of day); none when the text is not such a string.
std::optional<ZoneRule> ZoneRuleOfText(std::string_view text);

// A change of offset: from `utcSeconds` on, the clock runs `offset` seconds ahead of UTC.
struct ZoneChange {
    std::int64_t utcSeconds;
    std::int32_t offset;
};

// The rule's changes in `year`, in time order; none for a rule without daylight saving time.
std::vector<ZoneChange> ZoneChangesInYear(const ZoneRule& rule, int year);

// The offset the rule gives at a time (UTC seconds since 1970).
std::int32_t ZoneRuleOffsetAt(const ZoneRule& rule, std::int64_t utcSeconds);

}  // namespace logpellmark
