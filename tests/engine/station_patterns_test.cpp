// Splitting the search string and matching stations against patterns.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "station_patterns.h"

namespace logpellmark {
namespace {

// Splitting loses nothing: n commas give n + 1 patterns, so "A,,B" yields "A", "" and "B", and an
// empty text yields one empty pattern rather than an empty list. Spaces stay part of their
// pattern.
TEST(SplitSearchString, CutsAtEveryCommaAndTrimsNothing) {
    const struct {
        std::string text;
        PatternList expected;
    } cases[] = {
        {"W1AW", {"W1AW"}},
        {"", {""}},
        {"W1AW,K1ABC", {"W1AW", "K1ABC"}},
        {"W1AW, K1ABC", {"W1AW", " K1ABC"}},
        {"W1AW,", {"W1AW", ""}},
        {",W1AW", {"", "W1AW"}},
        {",", {"", ""}},
        {"A,,B", {"A", "", "B"}},
        {"DL*,*-9,G4XYZ", {"DL*", "*-9", "G4XYZ"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitSearchString(c.text), c.expected) << c.text;
}

// Regression: comma positions once overflowed past 32767; a long search string must split.
TEST(SplitSearchString, HasNoLengthLimit) {
    // The comma lands at index 40000, which a signed 16-bit position cannot hold.
    std::string text(40000, 'A');
    text += ",B";
    const PatternList patterns = SplitSearchString(text);
    // ASSERT ends the test here if the count is wrong, since the lines below index both patterns.
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0].size(), 40000u);
    EXPECT_EQ(patterns[1], "B");
    EXPECT_TRUE(StationMatcher(patterns).MatchesAny("B"));
}

// A trailing star decides first and makes the rest a prefix: "*W1*" asks for stations starting
// with "*W1", and "**" for those starting with "*". Only without one does a leading star ask for a
// suffix, as "*-9" does. A lone "*" leaves nothing to compare and takes even an empty station.
TEST(StationMatcher, FollowsTheStarRules) {
    const struct {
        const char* pattern;
        const char* station;
        bool expected;
    } cases[] = {
        {"W1AW", "W1AW", true},
        {"W1AW", "W1AW-9", false},
        {"W1AW", "w1aw", false},  // exact: no case folding
        {"*", "ANYTHING", true},
        {"*", "", true},
        {"W1*", "W1AW", true},
        {"W1*", "W1", true},
        {"W1*", "W", false},
        {"W1*", "KW1", false},
        {"*-9", "W1AW-9", true},
        {"*-9", "W1AW-10", false},
        {"*-9", "-9", true},
        {"*ABCD", "BCD", false},  // station shorter than the compared part
        {"*W1*", "*W1AW", true},  // leading star of a trailing-star pattern is ordinary
        {"*W1*", "W1AW", false},
        {"**", "*X", true},
        {"**", "X", false},
        {"W*1", "W*1", true},  // a star inside is ordinary
        {"W*1", "WX1", false},
        {"", "", true},
        {"", "W1AW", false},
        {" K1ABC", "K1ABC", false},
        {" K1ABC", " K1ABC", true},
    };
    // Each pattern is handed over as a one-entry list, without the splitter, so a failure here
    // points at the matching alone.
    for (const auto& c : cases) {
        EXPECT_EQ(StationMatcher({c.pattern}).MatchesAny(c.station), c.expected)
            << "'" << c.pattern << "' against '" << c.station << "'";
    }
}

// Empty patterns from stray commas match only an empty station: "," splits into two of them, which
// take "" but not "W1AW".
TEST(StationMatcher, AListMatchesWhenAnyOfItsPatternsDoes) {
    const struct {
        const char* search;
        const char* station;
        bool expected;
    } cases[] = {
        {"K1*,W1AW,W1*,*", "W1AW", true},  {"K1*,W1AW,W1*,*", "G4ABC", true},
        {"K1*,W1AW", "W1XYZ", false},      {"K1*,W1AW", "K1ABC", true},
        {"K1*,W1AW", "", false},           {",", "", true},
        {",", "W1AW", false},              {"G4XYZ,*BC,*W1*", "G4ABC", true},
        {"G4XYZ,*BC,*W1*", "*W1", true},   {"G4XYZ,*BC,*W1*", "W1AW", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StationMatcher(SplitSearchString(c.search)).MatchesAny(c.station), c.expected)
            << c.search << " against '" << c.station << "'";
    }
}

// The framers' look at a station held in a header compares whole 16-byte pieces, which run on
// past the station and before it: what lies there must never change the answer. Random
// stations and lists of every kind of pattern (one too long for a piece among them), against
// the plain look.
TEST(StationMatcher, TheLookAtAHeldStationAgreesWhateverSurroundsIt) {
    std::mt19937 random(5);
    const std::string letters = "AB1-*";
    const auto text = [&](std::size_t most) {
        std::string made(random() % (most + 1), ' ');
        for (char& c : made) c = letters[random() % letters.size()];
        return made;
    };
    int matched = 0;
    for (int list = 0; list < 300; ++list) {
        std::string search = text(3);
        for (int more = random() % 4; more > 0; --more) {
            const int kind = random() % 3;
            search += "," + std::string(kind == 1 ? "*" : "") + text(list % 50 == 0 ? 18 : 5) +
                      std::string(kind == 2 ? "*" : "");
        }
        const StationMatcher matcher(SplitSearchString(search));
        for (int i = 0; i < 200; ++i) {
            // The station with 16 bytes of the same letters on either side.
            std::string held = text(16);
            held.resize(16, '*');
            const std::string station = text(8);
            held += station;
            held += text(16);
            held.resize(32 + station.size(), '1');
            const std::string_view view(held.data() + 16, station.size());
            const bool expected = matcher.AnyPatternMatches(view);
            ASSERT_EQ(matcher.AnyPatternMatchesHeld(view), expected)
                << search << " against '" << station << "' in '" << held << "'";
            matched += expected;
        }
    }
    EXPECT_GT(matched, 1000);
    EXPECT_LT(matched, 59000);
}

}  // namespace
}  // namespace logpellmark
