// Offsets from UTC by time, and the reading of local times as UTC across the changes.
#include "time_zone.h"

#include <algorithm>

namespace logpellmark {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Further than any zone's offset from UTC: a local time's UTC lies within this of it.
constexpr std::int64_t kReach = 27 * 3600;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

TimeZone::TimeZone() : TimeZone(0, {}, std::nullopt) {}

TimeZone TimeZone::FixedOffset(std::int32_t seconds) { return TimeZone(seconds, {}, std::nullopt); }

TimeZone::TimeZone(std::int32_t offsetBefore, std::vector<ZoneChange> changes,
                   std::optional<ZoneRule> after)
    : rules_(std::make_shared<const Rules>(
          Rules{offsetBefore, std::move(changes), std::move(after)})) {}

std::int32_t TimeZone::OffsetAt(std::int64_t utcSeconds) const {
    const Rules& rules = *rules_;
    const std::vector<ZoneChange>& changes = rules.changes;
    if (rules.after && (changes.empty() || utcSeconds >= changes.back().utcSeconds)) {
        return ZoneRuleOffsetAt(*rules.after, utcSeconds);
    }
    // The last change at or before the time.
    const auto later = std::upper_bound(
        changes.begin(), changes.end(), utcSeconds,
        [](std::int64_t time, const ZoneChange& change) { return time < change.utcSeconds; });
    return later == changes.begin() ? rules.offsetBefore : std::prev(later)->offset;
}

std::int64_t TimeZone::UtcOfLocalUncached(std::int64_t localSeconds) const {
    // The offsets before and after any change that could bear on this time.
    const std::int32_t before = OffsetAt(localSeconds - kReach);
    const std::int32_t after = OffsetAt(localSeconds + kReach);
    const bool beforeHolds = OffsetAt(localSeconds - before) == before;
    const bool afterHolds = OffsetAt(localSeconds - after) == after;
    if (beforeHolds && afterHolds) return std::min(localSeconds - before, localSeconds - after);
    if (afterHolds) return localSeconds - after;
    return localSeconds - before;
}

std::int64_t TimeZone::UtcOfLocal(std::int64_t localSeconds) const {
    const Rules& rules = *rules_;
    if (rules.changes.empty() && !rules.after) return localSeconds - rules.offsetBefore;
    const std::int64_t day = FloorDiv(localSeconds, kSecondsPerDay);
    if (day == cachedDay_) return localSeconds - cachedOffset_;
    // One offset from well before the day to well after it: no change bears on the day (no
    // zone changes its clock twice within three days and back again).
    const std::int64_t dayStart = day * kSecondsPerDay;
    const std::int32_t early = OffsetAt(dayStart - kReach);
    if (early == OffsetAt(dayStart + kSecondsPerDay + kReach)) {
        cachedDay_ = day;
        cachedOffset_ = early;
        return localSeconds - early;
    }
    return UtcOfLocalUncached(localSeconds);
}

}  // namespace logpellmark
