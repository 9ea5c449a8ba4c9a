// Fields of the UI-View log's header and information lines.
#include "log_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

bool HoldsNotHeaderWordInBuffer(const char* line, std::size_t length) noexcept {
    static_assert(kNotHeaderWord == "START");
    constexpr std::size_t kWordLength = kNotHeaderWord.size();
    if (length < kWordLength) return false;
#ifdef LOGPELLMARK_SSE2
    // An "S" with a "T" four places on is worth a full look; a header rarely has one. The first
    // 80 places, enough for nearly every header, are looked at without a loop: a loop's exit
    // would be mispredicted at almost every header, as their lengths differ.
    const auto places16 = [line](std::size_t at) {
        return BitsOf16(line + at, 'S') & BitsOf16(line + at + 4, 'T');
    };
    const std::size_t room = length - (kWordLength - 1);  // places where the word fits
    std::uint64_t first = std::uint64_t{places16(0)} | std::uint64_t{places16(16)} << 16 |
                          std::uint64_t{places16(32)} << 32 | std::uint64_t{places16(48)} << 48;
    unsigned fifth = places16(64);
    if (room < 64) first &= (std::uint64_t{1} << room) - 1;
    if (room < 80) fifth &= (1u << (room > 64 ? room - 64 : 0)) - 1;
    if ((first | fifth) == 0 && room <= 80) return false;
#endif
    return std::string_view(line, length).find(kNotHeaderWord) != std::string_view::npos;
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
