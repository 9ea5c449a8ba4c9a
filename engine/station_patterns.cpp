// Splitting the search string and matching stations against its patterns.
#include "station_patterns.h"


namespace logpellmark {

// Splits a comma-separated search into patterns and finds the first one a station fits. The order
// of the pieces is kept because FirstMatchingPattern reports a position in that list.
PatternList SplitSearchString(std::string_view searchString) {
    PatternList patterns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = searchString.find(',', start);
        // Without a further comma the count is huge and substr cuts it to the rest of the text.
        // After a final comma, start equals the size, which substr allows: "A," gives "A" and "".
        patterns.emplace_back(searchString.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return patterns;
}

namespace {
// Patterns are short and most stations differ at the first byte: a plain loop beats a call.
bool SameBytes(const char* a, const char* b, std::size_t size) noexcept {
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}
}  // namespace

bool StationMatches(std::string_view pattern, std::string_view station) noexcept {
    // The trailing star is tested first, so in "*AB*" the leading one is an ordinary character. A
    // lone "*" leaves an empty prefix, which fits every station.
    if (!pattern.empty() && pattern.back() == '*') {
        pattern.remove_suffix(1);
        return station.size() >= pattern.size() &&
               SameBytes(station.data(), pattern.data(), pattern.size());
    }
    if (!pattern.empty() && pattern.front() == '*') {
        pattern.remove_prefix(1);
        return station.size() >= pattern.size() &&
               SameBytes(station.data() + station.size() - pattern.size(), pattern.data(),
                         pattern.size());
    }
    // An empty pattern gets here and matches only an empty station.
    return station.size() == pattern.size() &&
           SameBytes(station.data(), pattern.data(), pattern.size());
}

std::optional<std::size_t> FirstMatchingPattern(const PatternList& patterns,
                                                std::string_view station) noexcept {
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (StationMatches(patterns[i], station)) return i + 1;
    }
    return std::nullopt;
}

}  // namespace logpellmark
