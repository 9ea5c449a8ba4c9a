// Where a header's station lies: the look that runs for every header of a log, inline where
// the framers walk their lines, and the rarer look at a header in the ISO layout beside it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "log_record.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LOGPELLMARK_STATION_SSE2 1
#endif

namespace logpellmark {

// The place of the first ">" at or after `from`, or `length` when there is none. With
// `padded`, 16 bytes at `from` may be read whatever the length.
[[gnu::always_inline]] inline std::size_t RouteStart(const char* header, std::size_t length,
                                                    std::size_t from, bool padded) noexcept {
    std::size_t at = from;
    if (length <= at) return length;
#ifdef LOGPELLMARK_STATION_SSE2
    // Call signs are short: one 16-byte look finds the ">" of nearly every header.
    if (padded || length >= from + 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(header + from));
        unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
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

// The older layout has a digit or a point in column 5: this one test turns away nearly all its
// headers, so that their reading costs next to nothing more than before the ISO layout.
inline bool MayOpenInIsoLayout(const char* header, std::size_t length) noexcept {
    return length > kIsoMarkAt && header[4] == '-';
}

// A place no station has: a header's station never starts at its first byte.
inline constexpr StationPlace kMalformedStation{0, 0};
inline bool IsMalformed(const StationPlace& place) noexcept { return place.start == 0; }

// The station from `from` up to the route; kMalformedStation for a malformed header.
[[gnu::always_inline]] inline StationPlace StationFrom(const char* header, std::size_t length,
                                                      std::size_t from, bool padded) noexcept {
    const std::size_t routeStart = RouteStart(header, length, from, padded);
    if (routeStart >= length || routeStart == from) return kMalformedStation;
    // One trailing "*" (a station heard through a digipeater) is not part of the call.
    return {from, routeStart - from - (header[routeStart - 1] == '*')};
}

// The station of a header that may open in the ISO layout, kept out of the framers' loops,
// which the date's reading would only crowd.
StationPlace StationOfMaybeIso(const char* header, std::size_t length, bool padded) noexcept;

// Where the station of a header lies, as StationOfHeader takes it; kMalformedStation for a
// malformed header. With `padded`, 16 bytes past the station's start may be read.
[[gnu::always_inline]] inline StationPlace StationIn(const char* header, std::size_t length,
                                                    bool padded) noexcept {
    if (MayOpenInIsoLayout(header, length)) [[unlikely]] {
        return StationOfMaybeIso(header, length, padded);
    }
    return StationFrom(header, length, kStationStart, padded);
}

// StationIn for a line held where kHeaderReadAhead bytes past its end may be read. Nearly
// every header is of the older layout, with a call shorter than 16 bytes: one look at 16 bytes
// and no branch to guess finds its station; any other header is read the long way.
[[gnu::always_inline]] inline StationPlace StationIfWellFormed(const char* header,
                                                              std::size_t length) noexcept {
#ifdef LOGPELLMARK_STATION_SSE2
    constexpr std::size_t from = kStationStart;
    // A header that may open in the ISO layout, and one too short for a station (which only
    // 16 bytes past its end may be read), is read the long way too.
    if ((header[4] == '-') | (length <= from)) [[unlikely]] return StationIn(header, length, true);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(header + from));
    const unsigned hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
    const std::size_t routeStart =
        from + static_cast<std::size_t>(__builtin_ctz(hits | (1u << 16)));
    // No ">" among the 16 bytes, one right at the start (a malformed header), or the first one
    // past the line: the long way.
    if (((hits & (0u - hits)) < 2) | (routeStart >= length)) [[unlikely]] {
        return StationIn(header, length, true);
    }
    return {from, routeStart - from - (header[routeStart - 1] == '*')};
#else
    return StationIn(header, length, true);
#endif
}

}  // namespace logpellmark
