// The patterns that can match no station, and the words for each.
#include "pattern_warnings.h"

namespace logpellmark {

std::vector<PatternWarning> PatternWarnings(const PatternList& patterns) {
    std::vector<PatternWarning> warnings;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::string& pattern = patterns[i];
        const std::string name = "pattern " + std::to_string(i + 1);
        // The empty pattern is tested first because front() and back() need at least one
        // character.
        if (pattern.empty()) {
            warnings.push_back({i + 1, name + " is empty (two commas in a row, or one at an end); "
                                              "it matches only an empty station"});
        } else if (pattern.front() == ' ' || pattern.back() == ' ') {
            // A pattern gets one warning at most: " G4XYZ ", with a space at both ends, is only
            // said to begin with one. The numbers still count the patterns without a warning, so a
            // lone bad third pattern is "pattern 3".
            warnings.push_back(
                {i + 1, name + " \"" + pattern + "\" " +
                            (pattern.front() == ' ' ? "begins" : "ends") +
                            " with a space; call signs hold none, so it matches only a station "
                            "spelled so"});
        }
    }
    return warnings;
}

}  // namespace logpellmark
