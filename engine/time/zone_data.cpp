// Where the zones come from: the system's zone files on Linux, its time-zone functions on
// Windows, and a POSIX TZ string on either.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "day_number.h"
#include "file_names.h"
#include "time_zone.h"
#include "zone_file.h"

#ifdef _WIN32
#include "windows_api.h"
#endif

namespace logpellmark {

namespace {

#ifndef _WIN32

// Zone files are a few kilobytes; anything far larger is no zone file.
constexpr std::size_t kLargestZoneFile = 1 << 20;

std::optional<TimeZone> ZoneOfFile(const std::filesystem::path& path) {
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes(kLargestZoneFile, '\0');
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(size);
    return TimeZoneOfZoneFile(bytes);
}

#endif

// The zone a TZ string gives: its rule at every time.
std::optional<TimeZone> ZoneOfRuleText(std::string_view text) {
    std::optional<ZoneRule> rule = ZoneRuleOfText(text);
    if (!rule) return std::nullopt;
    return TimeZone(rule->standardOffset, {}, std::move(rule));
}

#ifdef _WIN32

// The years Windows is asked for; the first year's rule holds before them, the last's after.
constexpr int kFirstWindowsYear = 1970;
constexpr int kLastWindowsYear = 2037;

ZoneRuleDay DayOfSystemTime(const SYSTEMTIME& time) {
    ZoneRuleDay day;
    if (time.wYear != 0) {
        // A date of one year only: its day of that year, counted from 0.
        const std::int64_t first = DayNumberOfDate(time.wYear, 1, 1).value_or(0);
        day.form = ZoneRuleDay::Form::ZeroBased;
        day.day = static_cast<int>(
            DayNumberOfDate(time.wYear, time.wMonth, time.wDay).value_or(first) - first);
        return day;
    }
    day.form = ZoneRuleDay::Form::MonthWeekDay;
    day.month = time.wMonth;
    day.week = time.wDay;
    day.day = time.wDayOfWeek;
    return day;
}

std::int32_t SecondsOfDay(const SYSTEMTIME& time) {
    return time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
}

// One year's rule of a Windows zone. Its biases are minutes west of UTC.
ZoneRule RuleOfWindowsZone(const TIME_ZONE_INFORMATION& zone) {
    ZoneRule rule;
    rule.standardOffset = -(zone.Bias + zone.StandardBias) * 60;
    if (zone.StandardDate.wMonth == 0 || zone.DaylightDate.wMonth == 0) return rule;
    ZoneRule::Daylight daylight;
    daylight.offset = -(zone.Bias + zone.DaylightBias) * 60;
    daylight.startDay = DayOfSystemTime(zone.DaylightDate);
    daylight.startTime = SecondsOfDay(zone.DaylightDate);
    daylight.endDay = DayOfSystemTime(zone.StandardDate);
    daylight.endTime = SecondsOfDay(zone.StandardDate);
    rule.daylight = daylight;
    return rule;
}

#endif

}  // namespace

std::optional<TimeZone> TimeZone::Named(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
#ifndef _WIN32
    // A name inside the zone folder: not a path of its own, and not leading out of it.
    const std::filesystem::path relative(std::string{name});
    bool inside = relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (inside) {
        const char* folder = std::getenv("TZDIR");
        const std::filesystem::path zoneFolder =
            folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
        if (auto zone = ZoneOfFile(zoneFolder / relative)) return zone;
    }
#endif
    return ZoneOfRuleText(name);
}

#ifndef _WIN32

TimeZone TimeZone::Local() {
    const char* variable = std::getenv("TZ");
    if (variable == nullptr) return ZoneOfFile("/etc/localtime").value_or(TimeZone());
    std::string_view name = variable;
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    if (!name.empty() && name.front() == '/') {
        return ZoneOfFile(std::string(name)).value_or(TimeZone());
    }
    return Named(name).value_or(TimeZone());
}

#else

TimeZone TimeZone::Local() {
    DYNAMIC_TIME_ZONE_INFORMATION dynamic{};
    if (GetDynamicTimeZoneInformation(&dynamic) == TIME_ZONE_ID_INVALID) return TimeZone();
    std::vector<ZoneChange> changes;
    std::optional<ZoneRule> first;
    ZoneRule last;
    for (int year = kFirstWindowsYear; year <= kLastWindowsYear; ++year) {
        TIME_ZONE_INFORMATION zone{};
        if (!GetTimeZoneInformationForYear(static_cast<USHORT>(year), &dynamic, &zone)) continue;
        last = RuleOfWindowsZone(zone);
        if (!first) first = last;
        std::vector<ZoneChange> inYear = ZoneChangesInYear(last, year);
        if (inYear.empty()) {
            // A year without daylight saving time: its standard time from its start on, for a
            // zone whose standard offset moved.
            const std::int64_t start =
                (DayNumberOfDate(year, 1, 1).value_or(0) - kDayNumberOfUnixEpoch) * 86400;
            inYear.push_back({start - last.standardOffset, last.standardOffset});
        }
        for (const ZoneChange& change : inYear) {
            if (changes.empty() || change.utcSeconds > changes.back().utcSeconds) {
                changes.push_back(change);
            }
        }
    }
    if (!first) return TimeZone();
    return TimeZone(first->standardOffset, std::move(changes), last);
}

#endif

}  // namespace logpellmark
