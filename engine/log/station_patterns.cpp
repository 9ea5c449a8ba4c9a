// Splitting the search string and matching stations against its patterns.
#include "station_patterns.h"

#include <algorithm>

namespace logpellmark {

// Turns a comma-separated search string into patterns and tests stations against them. Building a
// StationMatcher strips the deciding "*" from each pattern, stores the rest with its kind, and
// marks the first or last byte pairs a matching station can have. MayMatch reads those marks and
// AnyPatternMatches then compares whole texts, so a mark too many only costs time, while a missing
// one would lose a match.
PatternList SplitSearchString(std::string_view searchString) {
    PatternList patterns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = searchString.find(',', start);
        // After the last comma `comma` is npos, and substr cuts the oversized count to what is
        // left; "A,,B" gives "A", "" and "B".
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

StationMatcher::StationMatcher(const PatternList& patterns) {
    patterns_.reserve(patterns.size());
    for (std::string_view pattern : patterns) {
        // A trailing "*" first.
        Kind kind = Kind::Equal;
        // Only one "*" is taken off: "*AB*" becomes a prefix "*AB" whose star is an ordinary byte,
        // and a lone "*" becomes an empty prefix that fits every station.
        if (!pattern.empty() && pattern.back() == '*') {
            kind = Kind::Prefix;
            pattern.remove_suffix(1);
        } else if (!pattern.empty() && pattern.front() == '*') {
            kind = Kind::Suffix;
            pattern.remove_prefix(1);
        }
        patterns_.push_back({kind, std::string(pattern)});
        if (pattern.size() <= 16) {
            // One bit per byte used: 3 bytes give 7, 16 give 0xFFFF.
            HeldPattern held{{}, (1u << pattern.size()) - 1, pattern.size(), kind};
            pattern.copy(held.bytes, pattern.size());
            heldPatterns_.push_back(held);
        } else {
            // One long pattern sends AnyPatternMatchesHeld back to AnyPatternMatches for the whole
            // list, as heldPatterns_ now lacks an entry.
            patternsFit_ = false;
        }

        // The pairs a station of two bytes or more needs to match this pattern.
        const std::size_t size = pattern.size();
        switch (kind) {
        case Kind::Equal:
            // A shorter pattern matches only stations shorter than two bytes.
            if (size >= 2) AddFirstPair(pattern[0], pattern[1]);
            break;
        case Kind::Prefix:
            if (size >= 2) {
                AddFirstPair(pattern[0], pattern[1]);
            } else if (size == 1) {
                for (int second = 0; second < 256; ++second) {
                    AddFirstPair(pattern[0], static_cast<char>(second));
                }
            } else {
                // Filling the first-pair half is enough, since MayMatch joins both halves with an
                // or.
                std::fill(pairs_.begin(), pairs_.begin() + kPairs, 1);
            }
            break;
        case Kind::Suffix:
            if (size >= 2) {
                AddLastPair(pattern[size - 2], pattern[size - 1]);
            } else if (size == 1) {
                for (int first = 0; first < 256; ++first) {
                    AddLastPair(static_cast<char>(first), pattern[0]);
                }
            } else {
                std::fill(pairs_.begin(), pairs_.begin() + kPairs, 1);
            }
            break;
        }
    }
}

void StationMatcher::AddFirstPair(char first, char second) {
    const char pair[2] = {first, second};
    pairs_[Pair(pair)] = 1;
}

void StationMatcher::AddLastPair(char first, char second) {
    const char pair[2] = {first, second};
    pairs_[kPairs + Pair(pair)] = 1;
}

bool StationMatcher::AnyPatternMatches(std::string_view station) const noexcept {
    for (const Pattern& pattern : patterns_) {
        const std::size_t size = pattern.text.size();
        // This also keeps the subtraction for a suffix from wrapping below zero.
        if (station.size() < size) continue;
        const char* compared = station.data();
        switch (pattern.kind) {
        case Kind::Equal:
            if (station.size() != size) continue;
            break;
        case Kind::Prefix:
            break;
        case Kind::Suffix:
            // For a station of 6 bytes and a suffix of 2, comparison starts at byte 4.
            compared += station.size() - size;
            break;
        }
        if (SameBytes(compared, pattern.text.data(), size)) return true;
    }
    return false;
}

}  // namespace logpellmark
