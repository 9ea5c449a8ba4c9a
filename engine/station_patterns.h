// Station patterns: splitting the search string into patterns and matching call signs,
// with "*" as a wildcard only at the start or the end of a pattern.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logpellmark {

// Ordered patterns; the first is number 1 (index 0 here).
using PatternList = std::vector<std::string>;

// The pieces between the commas, in order, untrimmed; no comma gives the whole text.
// Empty pieces stay. There is no limit on the text's length.
PatternList SplitSearchString(std::string_view searchString);

// Whether `station` matches `pattern`: a trailing "*" matches any rest, otherwise a leading
// "*" matches any beginning, otherwise the two must be equal. Comparison is exact, byte by byte.
bool StationMatches(std::string_view pattern, std::string_view station) noexcept;

// The number (from 1) of the first pattern that matches, or none.
std::optional<std::size_t> FirstMatchingPattern(const PatternList& patterns,
                                                std::string_view station) noexcept;

}  // namespace logpellmark
