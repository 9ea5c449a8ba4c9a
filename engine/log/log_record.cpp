// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "day_number.h"
#include "failure.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LOGPELLMARK_SSE2 1
#endif

namespace logpellmark {

namespace {
constexpr std::size_t kDayFieldWidth = 5;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

#ifdef LOGPELLMARK_SSE2
// Bit i set where p[i] is `wanted`, for 16 bytes.
unsigned BitsOf16(const char* p, char wanted) noexcept {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted))));
}

#endif

// The place of the first ">" at or after `from`, or `length` when there is none. With
// `padded`, 16 bytes at `from` may be read whatever the length.
std::size_t RouteStart(const char* header, std::size_t length, std::size_t from,
                       bool padded) noexcept {
    std::size_t at = from;
    if (length <= at) return length;
#ifdef LOGPELLMARK_SSE2
    // Call signs are short: one 16-byte look finds the ">" of nearly every header.
    if (padded || length >= from + 16) {
        unsigned hits = BitsOf16(header + from, '>');
        if (length - from < 16) hits &= (1u << (length - from)) - 1;
        if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
        at = std::min(length, from + 16);
    }
#else
    (void)padded;
#endif
    while (at < length && header[at] != '>') ++at;
    return at;
}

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

// The older layout has a digit or a point in column 5: this one test turns away nearly all its
// headers, so that their reading costs next to nothing more than before the ISO layout.
bool MayOpenInIsoLayout(const char* header, std::size_t length) noexcept {
    return length > kIsoMarkAt && header[4] == '-';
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

[[noreturn]] void FailMalformedHeader() { throw Failure(ErrorNumber::InvalidArgument); }

// Inlined with the older layout's start as a constant, the look for the route costs what it
// did before the ISO layout.
[[gnu::always_inline]] inline StationPlace StationFrom(const char* header, std::size_t length,
                                                       std::size_t from, bool padded) {
    const std::size_t routeStart = RouteStart(header, length, from, padded);
    if (routeStart >= length || routeStart == from) FailMalformedHeader();
    // One trailing "*" (a station heard through a digipeater) is not part of the call.
    return {from, routeStart - from - (header[routeStart - 1] == '*')};
}

// The station of a header that may open in the ISO layout. Kept out of the run's loop, which
// the date's reading would only crowd.
[[gnu::noinline]] StationPlace StationOfMaybeIso(const char* header, std::size_t length,
                                                 bool padded) {
    std::size_t from = kStationStart;
    if (IsoLayoutDay(header, length)) {
        from = kIsoMarkAt + 1;
        if (from < length && header[from] == ' ') ++from;
    }
    return StationFrom(header, length, from, padded);
}

StationPlace StationIn(const char* header, std::size_t length, bool padded) {
    if (MayOpenInIsoLayout(header, length)) [[unlikely]] {
        return StationOfMaybeIso(header, length, padded);
    }
    return StationFrom(header, length, kStationStart, padded);
}
}  // namespace

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return BeginsWithDigit(line) && line.find(kNotHeaderWord) == std::string_view::npos;
}

std::string_view StationOfHeader(std::string_view header) {
    const StationPlace place = StationIn(header.data(), header.size(), false);
    return header.substr(place.start, place.length);
}

StationPlace StationInBuffer(const char* header, std::size_t length) {
    return StationIn(header, length, true);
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

std::optional<IsoLayoutStamp> IsoLayoutStampOfHeader(std::string_view header) noexcept {
    const std::optional<long> day = IsoLayoutDay(header.data(), header.size());
    if (!day) return std::nullopt;
    // IsoLayoutDay has seen "HH:MM:SS" at column 11.
    const char* time = header.data() + 11;
    return IsoLayoutStamp{*day, DigitsValue(time, 2) * 3600L + DigitsValue(time + 3, 2) * 60L +
                                    DigitsValue(time + 6, 2)};
}

}  // namespace logpellmark
