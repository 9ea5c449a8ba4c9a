// The time a record was logged, read from its header, and how it is written in ISO 8601.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "time_zone.h"

namespace logpellmark {

// Seconds since 1970-01-01 00:00 on the log's own clock, rounded to the nearest second: from
// the 16-character time stamp (day number and fraction) of the older layout, or from the date
// and first time of the ISO layout. None when the stamp cannot be read as a time.
std::optional<std::int64_t> LogClockSecondsOfHeader(std::string_view header) noexcept;

// The same time in UTC, for a log kept on `logClock`; none when the stamp cannot be read, or
// when the clock's offset takes it out of the years 0001 to 9999.
std::optional<std::int64_t> UtcSecondsOfHeader(std::string_view header,
                                               const TimeZone& logClock);

// "YYYY-MM-DDTHH:MM:SSZ" for seconds since 1970-01-01 00:00 UTC, in the proleptic Gregorian
// calendar; years 1 to 9999 (those UtcSecondsOfHeader gives) are spelt right, others are not.
std::string IsoUtcTime(std::int64_t seconds);
// The same appended to `out`, as the formats write it row after row.
void AppendIsoUtcTime(std::string& out, std::int64_t seconds);
// The same written at `at`, where there is room for it; returns its end.
inline constexpr std::size_t kIsoUtcTimeLength = 20;
char* PutIsoUtcTime(char* at, std::int64_t seconds) noexcept;

}  // namespace logpellmark
