// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include <algorithm>
#include <cstdint>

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

// The place of the first ">" at or after kStationStart, or `length` when there is none. With
// `padded`, 16 bytes at kStationStart may be read whatever the length.
std::size_t RouteStart(const char* header, std::size_t length, bool padded) noexcept {
    std::size_t at = kStationStart;
    if (length <= at) return length;
#ifdef LOGPELLMARK_SSE2
    // Call signs are short: one 16-byte look finds the ">" of nearly every header.
    if (padded || length >= kStationStart + 16) {
        unsigned hits = BitsOf16(header + kStationStart, '>');
        if (length - kStationStart < 16) hits &= (1u << (length - kStationStart)) - 1;
        if (hits != 0) return kStationStart + static_cast<std::size_t>(__builtin_ctz(hits));
        at = std::min(length, kStationStart + 16);
    }
#else
    (void)padded;
#endif
    while (at < length && header[at] != '>') ++at;
    return at;
}

[[noreturn]] void FailMalformedHeader() { throw Failure(ErrorNumber::InvalidArgument); }

std::size_t StationLength(const char* header, std::size_t length, bool padded) {
    const std::size_t routeStart = RouteStart(header, length, padded);
    if (routeStart >= length || routeStart == kStationStart) FailMalformedHeader();
    // One trailing "*" (a station heard through a digipeater) is not part of the call.
    return routeStart - kStationStart - (header[routeStart - 1] == '*');
}
}  // namespace

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return BeginsWithDigit(line) && line.find(kNotHeaderWord) == std::string_view::npos;
}

std::string_view StationOfHeader(std::string_view header) {
    return header.substr(kStationStart, StationLength(header.data(), header.size(), false));
}

std::size_t StationLengthInBuffer(const char* header, std::size_t length) {
    return StationLength(header, length, true);
}

double DayNumberOfHeader(std::string_view header) noexcept {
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

bool IsConsideredReport(std::string_view information) noexcept {
    if (information.empty()) return false;
    switch (information.front()) {
    case '!':
    case '=':
    case '$':
    case '_':
    case '`':
    case '\'':
        return true;
    default:
        return false;
    }
}

}  // namespace logpellmark
