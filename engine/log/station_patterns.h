// Station patterns: splitting the search string into patterns and matching call signs,
// with "*" as a wildcard only at the start or the end of a pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LOGPELLMARK_PATTERNS_SSE2 1
#endif

namespace logpellmark {

// Ordered patterns; the first is number 1 (index 0 here).
using PatternList = std::vector<std::string>;

// The pieces between the commas, in order, untrimmed; no comma gives the whole text.
// Empty pieces stay. There is no limit on the text's length.
PatternList SplitSearchString(std::string_view searchString);

// A pattern list made ready for matching millions of stations: each pattern's kind is decided
// once, not at every station. A station matches a pattern with a trailing "*" when it begins
// with the rest, otherwise one with a leading "*" when it ends with the rest, otherwise one
// equal to it; a "*" elsewhere is an ordinary byte. Comparison is exact, byte by byte.
class StationMatcher {
public:
    explicit StationMatcher(const PatternList& patterns);

    // Whether any pattern matches the station.
    [[gnu::always_inline]] bool MatchesAny(std::string_view station) const noexcept {
        return MayMatch(station) && AnyPatternMatches(station);
    }

    // A quick look that answers no for nearly every station no pattern matches, and never for
    // one that some pattern does; with no branch to guess for a station of two bytes or more,
    // as stations come in no order a processor could learn.
    [[gnu::always_inline]] bool MayMatch(std::string_view station) const noexcept {
        const std::size_t size = station.size();
        if (size < 2) [[unlikely]] return true;
        const unsigned char* const pairs = pairs_.data();
        return (pairs[Pair(station.data())] | pairs[kPairs + Pair(station.data() + size - 2)]) != 0;
    }
    // Whether any pattern matches the station, once MayMatch says it may.
    bool AnyPatternMatches(std::string_view station) const noexcept;
    // The same, for a station held where the 16 bytes from its start and the 16 before its end
    // may be read (a header in the framers' data): with patterns of 16 bytes or fewer, each
    // is compared whole, without a branch to guess.
    [[gnu::always_inline]] bool AnyPatternMatchesHeld(std::string_view station) const noexcept;

private:
    // The two bytes at `pair` as one number, in the order they lie in memory: one load.
    static std::uint16_t Pair(const char* pair) noexcept {
        std::uint16_t value;
        std::memcpy(&value, pair, sizeof value);
        return value;
    }
    static constexpr std::size_t kPairs = 65536;
    void AddFirstPair(char first, char second);
    void AddLastPair(char first, char second);

    enum class Kind : unsigned char { Equal, Prefix, Suffix };
    struct Pattern {
        Kind kind;
        std::string text;  // without the "*" that sets the kind
    };

    std::vector<Pattern> patterns_;
    // Each pattern in 16 bytes, and the bits of those it fills; only when every pattern fits.
    struct HeldPattern {
        char bytes[16];
        unsigned filled;
        std::size_t length;
        Kind kind;
    };
    std::vector<HeldPattern> heldPatterns_;
    bool patternsFit_ = true;
    // A quick no for nearly every station of two bytes or more: a mark for each pair of first
    // bytes a station may begin with to match, and after them one for each pair of last bytes
    // it may end with; a pattern that matches stations of any first or last pair marks every
    // first pair. A byte each, looked up without a branch: 128 KiB, of which stations touch a
    // few lines, kept off the stack of the run that holds the matcher.
    std::vector<unsigned char> pairs_ = std::vector<unsigned char>(2 * kPairs);
};

inline bool StationMatcher::AnyPatternMatchesHeld(std::string_view station) const noexcept {
#if defined(LOGPELLMARK_PATTERNS_SSE2)
    if (!patternsFit_) return AnyPatternMatches(station);
    const std::size_t size = station.size();
    bool any = false;
    for (const HeldPattern& pattern : heldPatterns_) {
        // A suffix is compared at the station's end; a station shorter than it is turned down
        // by its length, whatever the bytes before it held.
        const char* const from = pattern.kind == Kind::Suffix
                                     ? station.data() + size - pattern.length
                                     : station.data();
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.bytes));
        const unsigned same =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        const bool fits =
            pattern.kind == Kind::Equal ? size == pattern.length : size >= pattern.length;
        any = any | (((same & pattern.filled) == pattern.filled) & fits);
    }
    return any;
#else
    return AnyPatternMatches(station);
#endif
}

}  // namespace logpellmark
