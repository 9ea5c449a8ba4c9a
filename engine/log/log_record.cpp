// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "day_number.h"
#include "failure.h"
#include "station_field.h"

namespace logpellmark {

namespace {
constexpr std::size_t kDayFieldWidth = 5;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The two digits at `p` as a number, when it is below `limit`.
bool TwoDigitsBelow(const char* p, int limit) noexcept {
    return IsDigit(p[0]) && IsDigit(p[1]) && (p[0] - '0') * 10 + (p[1] - '0') < limit;
}

// "HH:MM:SS", a time of day.
bool IsTimeOfDay(const char* p) noexcept {
    return TwoDigitsBelow(p, 24) && p[2] == ':' && TwoDigitsBelow(p + 3, 60) && p[5] == ':' &&
           TwoDigitsBelow(p + 6, 60);
}

int DigitsValue(const char* p, int count) noexcept {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsDigit(p[i])) return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// The day number of the date that opens a header in the ISO layout; none for any other header.
std::optional<long> IsoLayoutDay(const char* header, std::size_t length) noexcept {
    if (!MayOpenInIsoLayout(header, length)) return std::nullopt;
    if (header[7] != '-' || header[10] != ' ' || header[19] != ' ') return std::nullopt;
    if (header[kIsoMarkAt] != 'R' && header[kIsoMarkAt] != 'T') return std::nullopt;
    if (!IsTimeOfDay(header + 11) || !IsTimeOfDay(header + 20)) return std::nullopt;
    const int year = DigitsValue(header, 4);
    const int month = DigitsValue(header + 5, 2);
    const int day = DigitsValue(header + 8, 2);
    // The -1 of a field that is not all digits is no year, month or day either.
    return DayNumberOfDate(year, month, day);
}

}  // namespace

StationPlace StationOfMaybeIso(const char* header, std::size_t length, bool padded) noexcept {
    std::size_t from = kStationStart;
    if (IsoLayoutDay(header, length)) {
        from = kIsoMarkAt + 1;
        if (from < length && header[from] == ' ') ++from;
    }
    return StationFrom(header, length, from, padded);
}

namespace {

StationPlace StationOrFail(const char* header, std::size_t length, bool padded) {
    const StationPlace place = StationIn(header, length, padded);
    if (IsMalformed(place)) throw Failure(ErrorNumber::InvalidArgument);
    return place;
}
}  // namespace

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return BeginsWithDigit(line) && line.find(kNotHeaderWord) == std::string_view::npos;
}

std::string_view StationOfHeader(std::string_view header) {
    const StationPlace place = StationOrFail(header.data(), header.size(), false);
    return header.substr(place.start, place.length);
}

StationPlace StationInBuffer(const char* header, std::size_t length) {
    return StationOrFail(header, length, true);
}

double DayNumberOfHeader(std::string_view header) noexcept {
    if (const std::optional<long> day = IsoLayoutDay(header.data(), header.size())) {
        return static_cast<double>(*day);
    }
    const std::string_view field = header.substr(0, kDayFieldWidth);
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool afterPoint = false;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (IsDigit(c)) {
            if (afterPoint) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    return whole + fraction;
}

bool LooksLikeUtf16(std::string_view start) noexcept {
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    constexpr std::size_t kLooked = 64;
    const std::size_t looked = std::min(start.size(), kLooked) & ~std::size_t{1};
    if (looked < 8) return false;
    std::size_t zeroAtEven = 0, zeroAtOdd = 0;
    for (std::size_t i = 0; i < looked; i += 2) {
        zeroAtEven += start[i] == '\0';
        zeroAtOdd += start[i + 1] == '\0';
    }
    const std::size_t pairs = looked / 2;
    // Nearly all zero on one side, hardly any on the other: ASCII characters in 16 bits.
    return (zeroAtOdd * 8 >= pairs * 7 && zeroAtEven * 8 <= pairs) ||
           (zeroAtEven * 8 >= pairs * 7 && zeroAtOdd * 8 <= pairs);
}

std::optional<IsoLayoutStamp> IsoLayoutStampOfHeader(std::string_view header) noexcept {
    const std::optional<long> day = IsoLayoutDay(header.data(), header.size());
    if (!day) return std::nullopt;
    // IsoLayoutDay has seen "HH:MM:SS" at column 11.
    const char* time = header.data() + 11;
    return IsoLayoutStamp{*day, DigitsValue(time, 2) * 3600L + DigitsValue(time + 3, 2) * 60L +
                                    DigitsValue(time + 6, 2)};
}

}  // namespace logpellmark
