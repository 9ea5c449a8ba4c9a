// A record's time from its header's stamp, and the ISO 8601 spelling of a UTC time.
#include "record_time.h"

#include "log_record.h"

namespace logpellmark {

namespace {

constexpr std::size_t kStampWidth = 16;
constexpr std::int64_t kSecondsPerDay = 86400;
// The day number of 1970-01-01.
constexpr std::int64_t kUnixDayZero = 25569;
// The last day the log's date type holds, 9999-12-31.
constexpr std::int64_t kLastDay = 2958465;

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
                                               int utcOffsetMinutes) noexcept {
    const std::optional<std::int64_t> local = LogClockSecondsOfHeader(header);
    if (!local) return std::nullopt;
    return *local - std::int64_t{utcOffsetMinutes} * 60;
}

std::string IsoUtcTime(std::int64_t seconds) {
    // Floor division, so that times before 1970 fall on the day they belong to.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    // Civil date from days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
    // days_from_civil inverse): eras of 400 years, years starting on 1 March.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    std::string text = "0000-00-00T00:00:00Z";
    PutDigits(text.data(), year, 4);
    PutDigits(text.data() + 5, month, 2);
    PutDigits(text.data() + 8, day, 2);
    PutDigits(text.data() + 11, secondOfDay / 3600, 2);
    PutDigits(text.data() + 14, secondOfDay / 60 % 60, 2);
    PutDigits(text.data() + 17, secondOfDay % 60, 2);
    return text;
}

}  // namespace logpellmark
