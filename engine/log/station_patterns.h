// Station patterns: splitting the search string into patterns and matching call signs,
// with "*" as a wildcard only at the start or the end of a pattern.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
        return !pairsDecide_ | firstPairs_[Pair(station[0], station[1])] |
               lastPairs_[Pair(station[size - 2], station[size - 1])];
    }
    // Whether any pattern matches the station, once MayMatch says it may.
    bool AnyPatternMatches(std::string_view station) const noexcept;

private:
    static std::size_t Pair(char first, char second) noexcept {
        return static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8 |
               static_cast<unsigned char>(second);
    }

    enum class Kind : unsigned char { Equal, Prefix, Suffix };
    struct Pattern {
        Kind kind;
        std::string text;  // without the "*" that sets the kind
    };

    std::vector<Pattern> patterns_;
    // A quick no for nearly every station of two bytes or more: one bit for each pair of first
    // bytes a station may begin with to match, one for each pair of last bytes it may end with.
    std::bitset<65536> firstPairs_;
    std::bitset<65536> lastPairs_;
    bool pairsDecide_ = true;  // false when a pattern matches stations of any first or last pair
};

}  // namespace logpellmark
