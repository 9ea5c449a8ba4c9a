// Header acceptance, the station and day fields, and the considered report kinds.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "failure.h"
#include "log_record.h"
#include "station_field.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;

// A line is a header when its first character is a digit and upper-case START stands nowhere in
// it, not even as its last five characters. Case matters, so "9 Start" passes and "1 ...START"
// does not. The empty line has no first character to look at and is refused.
TEST(IsHeaderLine, AcceptsOnlyDigitLinesWithoutUpperCaseStart) {
    const struct {
        const char* name;
        std::string line;
        bool expected;
    } cases[] = {
        {"ordinary header", Header("45123.5123456789", "DL1ABC"), true},
        {"empty line", "", false},
        {"letter first", "Q45123.5 W1AW>APRS", false},
        {"blank first", " 45123.5", false},
        {"START anywhere", Header("45123.5123456789", "W1AW", "START:"), false},
        {"START at the very end", "1 ...START", false},
        {"lower-case start is no exclusion", Header("45123.5123456789", "W1AW", "start:"), true},
        {"mixed-case Start is no exclusion", "9 Start", true},
        {"a lone digit", "7", true},
        {"the extract's own marker", "45123.5000000000\xFEstart", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHeaderLine(c.line), c.expected) << c.name;
}

// Column 28 counts from one, so the field begins at index 27 and runs to the first > from there
// on. With "1>", 25 blanks and K1ABC, the early > is at index 1 and K at index 27. One star is
// dropped from the field's end, so "*" gives an empty station rather than a failure.
TEST(StationOfHeader, TakesColumn28UpToTheRoute) {
    const struct {
        const char* name;
        std::string header;
        std::string expected;
    } cases[] = {
        {"plain call", Header("45123.5", "W1AW"), "W1AW"},
        {"with SSID and one star", Header("45123.5", "W1AW-9*"), "W1AW-9"},
        {"two stars lose only one", Header("45123.5", "W1AW-9**"), "W1AW-9*"},
        {"a lone star leaves an empty station", Header("45123.5", "*"), ""},
        {"first > at or after 28 ends it", Header("45123.5", "AB", "CD>EF"), "AB"},
        {"a > before column 28 is not looked at", "1>" + std::string(25, ' ') + "K1ABC>APRS",
         "K1ABC"},
        {"bytes above 127 kept", Header("45123.5", "\xC4\xD6" "1X"), "\xC4\xD6" "1X"},
    };
    for (const auto& c : cases) EXPECT_EQ(StationOfHeader(c.header), c.expected) << c.name;
}

// Headers that open with an ISO date, two times and a mark: the station follows the mark.
// Those that only look so are read as they always were, from column 28.
TEST(StationOfHeader, FollowsTheMarkInTheIsoLayout) {
    // Ten characters of date, two times of eight and two blanks put the mark at index 28, one past
    // column 28. A header that just misses the layout is therefore read from the last digit of its
    // second time: "6R G4ABC". A second blank after the date makes that "56R G4ABC". With one time
    // only, the station's own > is at index 26, before the field, which then runs from APRS to the
    // > after Len=19.
    const struct {
        const char* name;
        std::string header;
        std::string expected;
    } cases[] = {
        {"received, a blank after the mark",
         "2009-01-02 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:", "G4ABC"},
        {"sent, no blank after the mark", "2009-01-02 12:34:56 12:34:56TG4ABC>APRS", "G4ABC"},
        {"SSID and one star", "2023-07-16 00:00:00 23:59:59R DL1ABC-9*>APU25N,WIDE2-2:",
         "DL1ABC-9"},
        {"only one blank is passed over", "2009-01-02 12:34:56 12:34:56R  G4ABC>APRS", " G4ABC"},
        {"a lone star leaves an empty station", "2009-01-02 12:34:56 12:34:56R *>APRS", ""},
        {"a long station", "2009-01-02 12:34:56 12:34:56R ABCDEFGHIJKLMNOPQRSTUVWXYZ>APRS",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"the earliest date", "0100-01-01 00:00:00 00:00:00R W1AW>APRS", "W1AW"},
        // Not the ISO layout: the older reading, from column 28.
        {"no such date", "2009-02-31 12:34:56 12:34:56R G4ABC>APRS", "6R G4ABC"},
        {"a year before 100", "0099-01-01 12:34:56 12:34:56R G4ABC>APRS", "6R G4ABC"},
        {"no such hour", "2009-01-02 24:00:00 12:34:56R G4ABC>APRS", "6R G4ABC"},
        {"no such minute", "2009-01-02 12:34:56 12:60:56R G4ABC>APRS", "6R G4ABC"},
        {"a letter in the date", "2009-0x-02 12:34:56 12:34:56R G4ABC>APRS", "6R G4ABC"},
        {"another mark", "2009-01-02 12:34:56 12:34:56X G4ABC>APRS", "6X G4ABC"},
        {"lower-case mark", "2009-01-02 12:34:56 12:34:56r G4ABC>APRS", "6r G4ABC"},
        {"two blanks after the date", "2009-01-02  12:34:56 12:34:56R G4ABC>APRS", "56R G4ABC"},
        {"one time only", "2009-01-02 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:",
         "APRS,WIDE2-2 <UI Len=19"},
    };
    for (const auto& c : cases) EXPECT_EQ(StationOfHeader(c.header), c.expected) << c.name;
}

// A field with nothing before its > fails, though one holding a lone star does not. Once the ISO
// layout is recognised there is no falling back to column 28: in "2009-01-02 12:34:56
// 12:34:56T>APRS" the > is at index 29, so the older reading would give "6T", yet a failure is
// expected.
TEST(StationOfHeader, FailsWithInvalidArgumentWhenThereIsNoStation) {
    const struct {
        const char* name;
        std::string header;
    } cases[] = {
        {"shorter than 28 characters", "45123.5 short>APRS"},
        {"exactly 27 characters", std::string(27, '1')},
        {"no > at all", "45123.5" + std::string(30, ' ') + "W1AW"},
        {"> right at column 28", std::string(27, '1') + ">APRS"},
        {"> only before column 28", "4>" + std::string(30, 'x')},
        {"ISO layout without a route", "2009-01-02 12:34:56 12:34:56R G4ABC APRS"},
        {"ISO layout ending at its mark", "2009-01-02 12:34:56 12:34:56T"},
        {"ISO layout ending after the blank", "2009-01-02 12:34:56 12:34:56R "},
        {"ISO layout with > right after the mark", "2009-01-02 12:34:56 12:34:56T>APRS"},
        {"ISO layout with > right after the blank", "2009-01-02 12:34:56 12:34:56R >APRS"},
    };
    for (const auto& c : cases) {
        try {
            StationOfHeader(c.header);
            // Reached only if nothing was thrown; it records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 5) << c.name;
            EXPECT_EQ(failure.source(), "logpellmark");
            EXPECT_EQ(failure.description(), "Invalid procedure call or argument");
            EXPECT_EQ(failure.helpFile(), "");
            EXPECT_EQ(failure.helpContext(), 0);
        }
    }
}

// The route is looked for in the reader's buffer in a whole piece that may run past the line:
// what lies there (">" on purpose) must never change the answer. Random lines of every length,
// in either layout, against the plain StationOfHeader; and so must the framers' quick look.
TEST(StationInBuffer, AgreesWithStationOfHeaderWhateverFollowsTheLine) {
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // lines on every run and platform.
    std::mt19937 random(11);
    // The empty opening is listed twice so that about half the lines start without an ISO opening.
    const std::vector<std::string> openings{"", "", "2009-01-02 12:34:56 12:34:56R",
                                            "2009-01-02 12:34:56 12:34:56T "};
    const std::vector<std::string> pieces{">", "*", "1", " ", "W1AW", "-9", "xxxxxxxxxxxxxxxx"};
    // The buffer must hold this many bytes past the line, since the look may read that far.
    const std::string padding(kHeaderReadAhead, '>');
    int malformed = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string line = openings[random() % openings.size()];
        // Up to 49 characters are asked for after the opening, so lines too short for column 28,
        // even empty ones, come up too. The last piece may overshoot the length wanted.
        const std::size_t wanted = line.size() + random() % 50;
        while (line.size() < wanted) line += pieces[random() % pieces.size()];
        const std::string held = line + padding;

        std::optional<StationPlace> expected;
        try {
            // The view points into the line itself, so the difference of the two pointers is the
            // station's offset, even when a lone star leaves it empty.
            const std::string_view station = StationOfHeader(line);
            expected = StationPlace{static_cast<std::size_t>(station.data() - line.data()),
                                    station.size()};
        } catch (const Failure&) {
            ++malformed;
        }
        // The framers' quick look, which gives the malformed place instead of failing.
        const StationPlace quick = StationIfWellFormed(held.data(), line.size());
        ASSERT_EQ(IsMalformed(quick), !expected.has_value()) << line;
        if (expected) {
            ASSERT_EQ(quick.start, expected->start) << line;
            ASSERT_EQ(quick.length, expected->length) << line;
        }
        try {
            const StationPlace place = StationInBuffer(held.data(), line.size());
            // A failed ASSERT leaves the test at once, so an empty expected is never dereferenced
            // below.
            ASSERT_TRUE(expected.has_value()) << line;
            ASSERT_EQ(place.start, expected->start) << line;
            ASSERT_EQ(place.length, expected->length) << line;
        } catch (const Failure& failure) {
            ASSERT_FALSE(expected.has_value()) << line;
            ASSERT_EQ(failure.number(), 5);
        }
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(malformed, 2000);
    // Of 40000 lines, fewer than 38000 malformed means more than 2000 had a station.
    EXPECT_LT(malformed, 38000);
}

// Outside the ISO layout only the first five characters count, and blanks and tabs among them are
// skipped: "1 2 3xyz" is cut to "1 2 3" and gives 123. "2009-02-31" is no date, so "2009-" is read
// as 2009. ISO dates count days from 1899-12-30 as zero, and earlier ones are negative.
TEST(DayNumberOfHeader, ReadsTheDateOrTheFirstFiveCharacters) {
    const struct {
        const char* header;
        double expected;
    } cases[] = {
        {"45123.5123456789 rest", 45123},
        {"45123", 45123},
        {"4512", 4512},
        {"7", 7},
        {"1 2 3xyz", 123},
        {"1\t2\t3", 123},
        {"451.2999", 451.2},   // the field ends after five characters
        {"12.5.3", 12.5},      // a second point ends the number
        {"12a45", 12},
        {"45123999", 45123},
        // The ISO layout: the day of its date, whatever the times.
        {"2023-07-16 12:34:56 12:34:56R DL1ABC>APRS", 45123},
        {"2023-07-16 23:59:59 23:59:59T DL1ABC>APRS", 45123},
        {"2009-01-02 12:34:56 12:34:56R", 39815},
        {"2000-02-29 00:00:00 00:00:00R", 36585},
        {"1899-12-30 00:00:00 00:00:00R", 0},
        {"1800-01-01 00:00:00 00:00:00R", -36522},
        {"0100-01-01 00:00:00 00:00:00R", -657434},
        // Not the ISO layout: the first five characters, as always.
        {"2009-02-31 12:34:56 12:34:56R G4ABC>APRS", 2009},
        {"2023-07-16 12:34:56 12:34:56", 2023},
        {"2023-07-16 12:34:56 12:34:5", 2023},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DayNumberOfHeader(c.header), c.expected) << c.header;
}

}  // namespace
}  // namespace logpellmark
