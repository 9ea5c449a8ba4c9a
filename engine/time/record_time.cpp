// A record's time from its header's stamp, and the ISO 8601 spelling of a UTC time.
#include "record_time.h"

#include <bit>
#include <chrono>
#include <cstring>

#include "day_number.h"
#include "digit_pairs.h"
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

// The value of eight digits, or none when a byte is no digit.
std::optional<std::uint32_t> EightDigits(const char* at) noexcept {
    if constexpr (std::endian::native != std::endian::little) {
        std::uint32_t value = 0;
        for (int i = 0; i < 8; ++i) {
            if (!IsDigit(at[i])) return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(at[i] - '0');
        }
        return value;
    }
    // All eight at once, the first in the lowest byte: each byte's high half must be 3, and
    // stay 3 with 6 added.
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    if (((word & kHighHalves) | (((word + 0x0606060606060606) & kHighHalves) >> 4)) !=
        0x3333333333333333) {
        return std::nullopt;
    }
    word -= 0x3030303030303030;
    // Pairs of digits, then fours, then the eight.
    word = word * 10 + (word >> 8);
    constexpr std::uint64_t kMask = 0x000000FF000000FF;
    word = ((word & kMask) * (100 + (1000000ULL << 32)) +
            ((word >> 16) & kMask) * (1 + (10000ULL << 32))) >>
           32;
    return static_cast<std::uint32_t>(word);
}

// The seconds of a stamp's day number and fraction of it: the fraction (`fraction` / `scale`)
// of a day rounded half up, so that a fraction of exactly half a second rounds up whatever
// its binary spelling; none past the last day.
std::optional<std::int64_t> SecondsOfDay(std::int64_t day, std::int64_t fraction,
                                         std::int64_t scale) noexcept {
    // 86400 = 864 * 100, and the 100 cancels against the scale where it can.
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

// The stamp UI-View writes for its days (10000 to 99999, the years 1927 to 2173): five digits,
// the point and ten; none for a stamp of another form.
std::optional<std::int64_t> SecondsOfFiveDigitDayStamp(const char* stamp) noexcept {
    if (stamp[5] != '.' || !IsDigit(stamp[6]) || !IsDigit(stamp[7])) return std::nullopt;
    const std::optional<std::uint32_t> last = EightDigits(stamp + 8);
    if (!last) return std::nullopt;
    std::int64_t day = 0;
    for (int i = 0; i < 5; ++i) {
        if (!IsDigit(stamp[i])) return std::nullopt;
        day = day * 10 + (stamp[i] - '0');
    }
    const std::int64_t fraction =
        ((stamp[6] - '0') * 10 + (stamp[7] - '0')) * std::int64_t{100'000'000} + *last;
    // With the scale a constant, the division is one too.
    return SecondsOfDay(day, fraction, 10'000'000'000);
}

// The older layout's stamp: 16 characters of digits and one point, a digit before the point.
// Read as whole numbers, not as a double.
std::optional<std::int64_t> SecondsOfDayNumberStamp(std::string_view header) noexcept {
    if (header.size() < kStampWidth) return std::nullopt;
    if (const auto seconds = SecondsOfFiveDigitDayStamp(header.data())) return seconds;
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
    return SecondsOfDay(day, fraction, scale);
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

char* PutIsoUtcTime(char* at, std::int64_t seconds) noexcept {
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_seconds{std::chrono::seconds{seconds}});
    const year_month_day date{day};
    const auto secondOfDay =
        static_cast<unsigned>(seconds - day.time_since_epoch().count() * kSecondsPerDay);
    // Taken modulo 10000, so that a year outside 1 to 9999 still writes four digits.
    const unsigned year = static_cast<unsigned>(static_cast<int>(date.year()) + 10000) % 10000;
    std::memcpy(at, "0000-00-00T00:00:00Z", kIsoUtcTimeLength);
    PutTwoDigits(at, year / 100);
    PutTwoDigits(at + 2, year % 100);
    PutTwoDigits(at + 5, static_cast<unsigned>(date.month()));
    PutTwoDigits(at + 8, static_cast<unsigned>(date.day()));
    PutTwoDigits(at + 11, secondOfDay / 3600);
    PutTwoDigits(at + 14, secondOfDay / 60 % 60);
    PutTwoDigits(at + 17, secondOfDay % 60);
    return at + kIsoUtcTimeLength;
}

void AppendIsoUtcTime(std::string& out, std::int64_t seconds) {
    char text[kIsoUtcTimeLength];
    out.append(text, PutIsoUtcTime(text, seconds));
}

std::string IsoUtcTime(std::int64_t seconds) {
    std::string text;
    AppendIsoUtcTime(text, seconds);
    return text;
}

}  // namespace logpellmark
