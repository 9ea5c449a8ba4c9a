// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include <cstring>

#include "failure.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace logpellmark {

namespace {
constexpr std::size_t kStationColumn = 27;  // column 28, counted from 0
constexpr std::size_t kDayFieldWidth = 5;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
}  // namespace

namespace {
// Whether "START" stands anywhere in the line: looks for "ST" 16 places at a time where the
// processor allows, and checks "ART" only where it is found.
bool ContainsStart(std::string_view line) noexcept {
    const char* p = line.data();
    const std::size_t size = line.size();
    if (size < 5) return false;
    const std::size_t last = size - 5;  // the last place "START" can begin
    std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i s = _mm_set1_epi8('S');
    const __m128i t = _mm_set1_epi8('T');
    // Each step looks at places i..i+15 and reads bytes up to i+16, all inside the line.
    for (; i + 16 <= last; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(here, s), _mm_cmpeq_epi8(next, t))));
        while (hits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(hits));
            if (std::memcmp(p + at + 2, "ART", 3) == 0) return true;
            hits &= hits - 1;
        }
    }
#endif
    for (; i <= last; ++i) {
        if (p[i] == 'S' && std::memcmp(p + i + 1, "TART", 4) == 0) return true;
    }
    return false;
}
}  // namespace

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return !line.empty() && IsDigit(line.front()) && !ContainsStart(line);
}

std::string_view StationOfHeader(std::string_view header) {
    // Call signs are short: a plain loop beats a library search here.
    std::size_t routeStart = kStationColumn;
    while (routeStart < header.size() && header[routeStart] != '>') ++routeStart;
    if (routeStart >= header.size() || routeStart == kStationColumn) {
        throw Failure(ErrorNumber::InvalidArgument);
    }
    std::string_view station = header.substr(kStationColumn, routeStart - kStationColumn);
    if (station.back() == '*') station.remove_suffix(1);
    return station;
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
