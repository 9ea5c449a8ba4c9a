// Patterns that can match no station: call signs hold no space and none is empty, so a pattern
// that is empty, or begins or ends with a space, finds nothing in a real log. The companion
// warns of each, and the window names each after a run, in these words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "station_patterns.h"

namespace logpellmark {

struct PatternWarning {
    // The pattern's number, from 1.
    std::size_t number;
    // What is wrong with it: 'pattern 2 " G4XYZ" begins with a space; call signs hold none, so
    // it matches only a station spelled so'. ASCII, but for the pattern's own bytes.
    std::string text;
};

// One warning for each pattern of `patterns` that can match no station, in order.
std::vector<PatternWarning> PatternWarnings(const PatternList& patterns);

}  // namespace logpellmark
