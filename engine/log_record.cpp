// Fields of the UI-View log's header and information lines.
#include "log_record.h"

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

bool IsHeaderLine(std::string_view line) noexcept {
    // The cheap test first: almost every line that is not a header fails on its first byte.
    return BeginsWithDigit(line) && line.find(kNotHeaderWord) == std::string_view::npos;
}

std::string_view StationOfHeader(std::string_view header) {
    std::size_t routeStart = kStationColumn;
#if defined(__SSE2__) || defined(_M_X64)
    // Call signs are short: one 16-byte look finds the ">" of nearly every header.
    if (header.size() >= kStationColumn + 16) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(header.data() + kStationColumn));
        const unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
        routeStart = hits != 0 ? kStationColumn + static_cast<std::size_t>(__builtin_ctz(hits))
                               : kStationColumn + 16;
    }
#endif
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
