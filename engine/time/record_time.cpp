// A record's time from its header's stamp, and the ISO 8601 spelling of a UTC time.
#include "record_time.h"

#include <chrono>

#include "day_number.h"
#include "log_record.h"

namespace logpellmark {

namespace {

constexpr std::size_t kStampWidth = 16;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kUnixDayZero = kDayNumberOfUnixEpoch;
// The last day the log's date type holds, 9999-12-31.
constexpr std::int64_t kLastDay = 2958465;
// The days since 1970-01-01 of 0001-01-01 and of 10000-01-01: ISO 8601 has four digits for the
// year, so a UTC time outside these is no time it can write.
constexpr std::int64_t kFirstIsoUnixDay = -719162;
constexpr std::int64_t kPastIsoUnixDay = 2932897;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The older layout's stamp: 16 characters of digits and one point, a digit before the point.
// Read as whole numbers, not as a double, so that a fraction of exactly half a second rounds
// up whatever its binary spelling.
std::optional<std::int64_t> SecondsOfDayNumberStamp(std::string_view header) noexcept {
    if (header.size() < kStampWidth) return std::nullopt;
    const std::string_view stamp = header.substr(0, kStampWidth);
    const std::size_t point = stamp.find('.');
    if (point == std::string_view::npos || point == 0) return std::nullopt;
    std::int64_t day = 0;
    for (std::size_t i = 0; i < point; ++i) {
        if (!IsDigit(stamp[i])) return std::nullopt;
        day = day * 10 + (stamp[i] - '0');
        if (day > kLastDay) return std::nullopt;
    }
    // At most 15 fraction digits: below 10^15, and 10^15 * 864 still fits in 63 bits.
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    for (std::size_t i = point + 1; i < kStampWidth; ++i) {
        if (!IsDigit(stamp[i])) return std::nullopt;
        fraction = fraction * 10 + (stamp[i] - '0');
        scale *= 10;
    }
    // fraction / scale of a day in seconds, rounded half up: 86400 = 864 * 100, and the 100
    // cancels against the scale where it can.
    std::int64_t numerator = fraction * kSecondsPerDay;
    if (scale >= 100) {
        numerator = fraction * (kSecondsPerDay / 100);
        scale /= 100;
    }
    const std::int64_t seconds = (numerator + scale / 2) / scale;
    const std::int64_t total = (day - kUnixDayZero) * kSecondsPerDay + seconds;
    if (total >= (kLastDay + 1 - kUnixDayZero) * kSecondsPerDay) return std::nullopt;
    return total;
}

void PutDigits(char* at, std::int64_t value, int count) noexcept {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

std::optional<std::int64_t> LogClockSecondsOfHeader(std::string_view header) noexcept {
    if (const std::optional<IsoLayoutStamp> iso = IsoLayoutStampOfHeader(header)) {
        return (iso->day - kUnixDayZero) * kSecondsPerDay + iso->secondOfDay;
    }
    return SecondsOfDayNumberStamp(header);
}

std::optional<std::int64_t> UtcSecondsOfHeader(std::string_view header,
                                               const TimeZone& logClock) {
    const std::optional<std::int64_t> local = LogClockSecondsOfHeader(header);
    if (!local) return std::nullopt;
    const std::int64_t utc = logClock.UtcOfLocal(*local);
    if (utc < kFirstIsoUnixDay * kSecondsPerDay || utc >= kPastIsoUnixDay * kSecondsPerDay) {
        return std::nullopt;
    }
    return utc;
}

void AppendIsoUtcTime(std::string& out, std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss timeOfDay{time - day};
    char text[] = "0000-00-00T00:00:00Z";
    PutDigits(text, static_cast<int>(date.year()), 4);
    PutDigits(text + 5, static_cast<unsigned>(date.month()), 2);
    PutDigits(text + 8, static_cast<unsigned>(date.day()), 2);
    PutDigits(text + 11, timeOfDay.hours().count(), 2);
    PutDigits(text + 14, timeOfDay.minutes().count(), 2);
    PutDigits(text + 17, timeOfDay.seconds().count(), 2);
    out.append(text, sizeof text - 1);
}

std::string IsoUtcTime(std::int64_t seconds) {
    std::string text;
    AppendIsoUtcTime(text, seconds);
    return text;
}

}  // namespace logpellmark
