// Reading POSIX TZ strings, and the changes of offset their yearly rules make.
#include "zone_rule.h"

#include <algorithm>
#include <chrono>

namespace logpellmark {

namespace {

// Turns a POSIX TZ string into a yearly rule and answers which offset that rule gives at a UTC
// time. ZoneRuleOfText moves one RuleText cursor over the text and gives up at the first part that
// does not fit, so no half-read rule gets out. TZ strings count offsets west of UTC; the sign is
// flipped there, and everything later works in seconds ahead of UTC. ZoneChangesInYear places the
// rule's two days in a given year as UTC times, and ZoneRuleOffsetAt picks the latest of these at
// or before the time asked for.
constexpr std::int32_t kSecondsPerHour = 3600;

// Reads a TZ string from left to right; each Read... leaves `at` past what it read.
class RuleText {
public:
    explicit RuleText(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    // Moves on only when the character matches, so callers can try one alternative after another.
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool NextIsDigitOrSign() const {
        return at_ < text_.size() &&
               ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '+' || text_[at_] == '-');
    }

    // A zone abbreviation: three or more letters, or any text but '>' inside "<" and ">".
    bool ReadName() {
        if (Take('<')) {
            const std::size_t end = text_.find('>', at_);
            if (end == std::string_view::npos || end - at_ < 3) return false;
            at_ = end + 1;
            return true;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && ((text_[at_] >= 'A' && text_[at_] <= 'Z') ||
                                      (text_[at_] >= 'a' && text_[at_] <= 'z'))) {
            ++at_;
        }
        return at_ - start >= 3;
    }

    // [+-]hh[:mm[:ss]] in seconds, the hours at most `maxHours`.
    std::optional<std::int32_t> ReadTime(int maxHours) {
        const bool negative = Take('-');
        if (!negative) Take('+');
        const auto hours = ReadNumber(0, maxHours);
        if (!hours) return std::nullopt;
        std::int32_t seconds = *hours * kSecondsPerHour;
        if (Take(':')) {
            const auto minutes = ReadNumber(0, 59);
            if (!minutes) return std::nullopt;
            seconds += *minutes * 60;
            if (Take(':')) {
                const auto rest = ReadNumber(0, 59);
                if (!rest) return std::nullopt;
                seconds += *rest;
            }
        }
        // The sign covers the whole time, not just the hours: "-3:30" gives -(10800 + 1800) =
        // -12600.
        return negative ? -seconds : seconds;
    }

    // "Jn", "n" or "Mm.w.d".
    std::optional<ZoneRuleDay> ReadDay() {
        ZoneRuleDay day;
        if (Take('J')) {
            day.form = ZoneRuleDay::Form::JulianNoLeap;
            const auto n = ReadNumber(1, 365);
            if (!n) return std::nullopt;
            day.day = *n;
        } else if (Take('M')) {
            day.form = ZoneRuleDay::Form::MonthWeekDay;
            const auto month = ReadNumber(1, 12);
            if (!month || !Take('.')) return std::nullopt;
            const auto week = ReadNumber(1, 5);
            if (!week || !Take('.')) return std::nullopt;
            const auto weekday = ReadNumber(0, 6);
            if (!weekday) return std::nullopt;
            day.month = *month;
            day.week = *week;
            day.day = *weekday;
        } else {
            day.form = ZoneRuleDay::Form::ZeroBased;
            const auto n = ReadNumber(0, 365);
            if (!n) return std::nullopt;
            day.day = *n;
        }
        return day;
    }

private:
    // Stops after four digits, so the value cannot overflow; a fifth digit stays unread and fails
    // the caller's next check for a mark or the end. A failed read does not move the cursor back,
    // as the whole text is then refused.
    std::optional<int> ReadNumber(int least, int most) {
        const std::size_t start = at_;
        int value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 4) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        if (at_ == start || value < least || value > most) return std::nullopt;
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A change's day and time of day in the rule: ",day[/time]".
bool ReadChange(RuleText& text, ZoneRuleDay& day, std::int32_t& time) {
    if (!text.Take(',')) return false;
    const auto read = text.ReadDay();
    if (!read) return false;
    day = *read;
    if (text.Take('/')) {
        // Up to 167 hours either way, so a change can fall days away from its named day, even in a
        // neighbouring year.
        const auto at = text.ReadTime(167);
        if (!at) return false;
        // Without "/time" the caller's value stays as it was, which is how the rule's default time
        // survives.
        time = *at;
    }
    return true;
}

std::chrono::sys_days DayInYear(const ZoneRuleDay& day, int year) {
    using namespace std::chrono;
    const std::chrono::year y{year};
    const sys_days newYear = y / January / 1;
    switch (day.form) {
    // J60 in a leap year: 59 + 1 = 60 days after 1 January, past 29 February to 1 March.
    case ZoneRuleDay::Form::JulianNoLeap:
        // Day 60 is 1 March in every year.
        return newYear + days{day.day - 1 + (y.is_leap() && day.day >= 60 ? 1 : 0)};
    case ZoneRuleDay::Form::ZeroBased:
        // Here 29 February counts, so day 365 of a common year is 1 January of the next.
        return newYear + days{day.day};
    case ZoneRuleDay::Form::MonthWeekDay:
        break;
    }
    const std::chrono::month m{static_cast<unsigned>(day.month)};
    const weekday wd{static_cast<unsigned>(day.day)};
    // Week 5 means the last such weekday, since many months have no fifth: M3.5.0 in 2024 is 31
    // March.
    if (day.week == 5) return y / m / wd[last];
    return y / m / wd[static_cast<unsigned>(day.week)];
}

std::int64_t SecondsOf(std::chrono::sys_days day) {
    return std::int64_t{day.time_since_epoch().count()} * 86400;
}

}  // namespace

std::optional<ZoneRule> ZoneRuleOfText(std::string_view text) {
    RuleText rule(text);
    ZoneRule result;
    if (!rule.ReadName()) return std::nullopt;
    const auto standard = rule.ReadTime(24);
    if (!standard) return std::nullopt;
    // "CET-1" reads as -3600 and becomes 3600, one hour ahead of UTC.
    result.standardOffset = -*standard;
    if (rule.AtEnd()) return result;
    if (!rule.ReadName()) return std::nullopt;
    ZoneRule::Daylight daylight;
    daylight.offset = result.standardOffset + kSecondsPerHour;
    if (rule.NextIsDigitOrSign()) {
        const auto offset = rule.ReadTime(24);
        if (!offset) return std::nullopt;
        daylight.offset = -*offset;
    }
    if (rule.AtEnd()) {
        // No days given: the rule the C library takes then, the United States' since 2007.
        daylight.startDay = {ZoneRuleDay::Form::MonthWeekDay, 0, 2, 3};
        daylight.endDay = {ZoneRuleDay::Form::MonthWeekDay, 0, 1, 11};
    } else if (!ReadChange(rule, daylight.startDay, daylight.startTime) ||
               !ReadChange(rule, daylight.endDay, daylight.endTime) || !rule.AtEnd()) {
        // Text left over after the second change also refuses the whole string.
        return std::nullopt;
    }
    result.daylight = daylight;
    return result;
}

// For "CET-1CEST,M3.5.0,M10.5.0/3" the autumn change is at 03:00 on the daylight clock, 10800 -
// 7200 = 3600, so 01:00 UTC.
std::vector<ZoneChange> ZoneChangesInYear(const ZoneRule& rule, int year) {
    if (!rule.daylight) return {};
    const ZoneRule::Daylight& daylight = *rule.daylight;
    // Each change's time of day is on the clock that runs until it.
    std::vector<ZoneChange> changes{
        {SecondsOf(DayInYear(daylight.startDay, year)) + daylight.startTime - rule.standardOffset,
         daylight.offset},
        {SecondsOf(DayInYear(daylight.endDay, year)) + daylight.endTime - daylight.offset,
         rule.standardOffset}};
    // South of the equator daylight time ends earlier in the year than it starts. TimeZone::Local
    // drops a change that is not later than the last one kept, so the order matters.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ZoneChange& a, const ZoneChange& b) {
                         return a.utcSeconds < b.utcSeconds;
                     });
    return changes;
}

std::int32_t ZoneRuleOffsetAt(const ZoneRule& rule, std::int64_t utcSeconds) {
    if (!rule.daylight) return rule.standardOffset;
    using namespace std::chrono;
    // The floor keeps times before 1970 on their own day; plain division would round them towards
    // the next.
    const sys_days day = floor<days>(sys_seconds{seconds{utcSeconds + rule.standardOffset}});
    const int year = static_cast<int>(year_month_day{day}.year());
    // The year's changes with those of the years either side, for a time near a year's end.
    std::int32_t offset = rule.standardOffset;
    std::int64_t latest = INT64_MIN;
    for (int y = year - 1; y <= year + 1; ++y) {
        for (const ZoneChange& change : ZoneChangesInYear(rule, y)) {
            // On equal times the later one visited wins. With "XXX3EDT4,0/0,J365/23" daylight time
            // ends at 03:00 UTC on 1 January, just when the next year's starts, so the offset
            // stays on daylight time all year.
            if (change.utcSeconds <= utcSeconds && change.utcSeconds >= latest) {
                latest = change.utcSeconds;
                offset = change.offset;
            }
        }
    }
    return offset;
}

}  // namespace logpellmark
