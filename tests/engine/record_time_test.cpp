// A record's time from both header layouts, rounded to the second, and its ISO 8601 spelling.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "record_time.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;

// The header's time as IsoUtcTime spells it, or none.
std::optional<std::string> TimeOf(const std::string& header, int utcOffsetMinutes = 0) {
    // FixedOffset takes seconds while the cases give minutes, hence the factor: -330 becomes
    // -19800. The offset says how far the log's clock is ahead of UTC, so a positive one makes the
    // UTC time earlier.
    const std::optional<std::int64_t> seconds =
        UtcSecondsOfHeader(header, TimeZone::FixedOffset(utcOffsetMinutes * 60));
    // A refused header has to leave here, because reading an empty optional on the next line is
    // undefined. Passing the refusal on as std::nullopt also lets a case expect it directly.
    if (!seconds) return std::nullopt;
    return IsoUtcTime(*seconds);
}

TEST(LogClockSecondsOfHeader, ReadsBothLayouts) {
    const struct {
        const char* name;
        std::string header;
        std::string expected;
    } cases[] = {
        {"older layout", Header("46020.5203988089", "G4ABC"), "2025-12-29T12:29:22Z"},
        {"older layout, UI-View's tail", "46020.5203988089 03:41:19R G4ABC>APRS <UI R Len=32>:",
         "2025-12-29T12:29:22Z"},
        {"the Unix epoch", Header("25569.0000000000", "G4ABC"), "1970-01-01T00:00:00Z"},
        {"day 0", Header("0.00000000000000", "G4ABC"), "1899-12-30T00:00:00Z"},
        {"the last day the log holds", Header("2958465.00000000", "G4ABC"), "9999-12-31T00:00:00Z"},
        // 0.00015625 of a day is 13.5 seconds exactly: a double would fall either side.
        {"half a second rounds up", Header("25569.0001562500", "G4ABC"), "1970-01-01T00:00:14Z"},
        {"just under half a second rounds down", Header("25569.0001562499", "G4ABC"),
         "1970-01-01T00:00:13Z"},
        {"rounding carries into the next day", Header("25569.9999999999", "G4ABC"),
         "1970-01-02T00:00:00Z"},
        {"few fraction digits", Header("00000000046219.5", "G4ABC"), "2026-07-16T12:00:00Z"},
        {"ISO layout", "2009-01-02 12:34:56 12:34:56R G4ABC>APRS,WIDE2-2 <UI Len=19>:",
         "2009-01-02T12:34:56Z"},
        {"ISO layout takes the first time", "2009-01-02 23:59:59 01:02:03T G4ABC>APRS",
         "2009-01-02T23:59:59Z"},
        {"ISO layout, leap day", "2024-02-29 00:00:00 00:00:00R G4ABC>APRS",
         "2024-02-29T00:00:00Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeOf(c.header), c.expected) << c.name;
}

// A stamp of the older layout fills exactly 16 characters, so the malformed ones keep that width
// and differ in a single respect. The last day is tested after rounding as well: 0.99999999 *
// 86400 = 86399.999 becomes 86400, which is midnight of day 2958466 and therefore refused.
TEST(LogClockSecondsOfHeader, RefusesStampsThatAreNoTime) {
    const struct {
        const char* name;
        std::string header;
    } cases[] = {
        {"empty line", ""},
        {"shorter than a stamp", "46020.52039880"},
        {"a blank in the stamp", Header("46020.52 3988089", "G4ABC")},
        {"a short stamp padded with blanks", Header("46020.5        ", "G4ABC")},
        {"no point", Header("4602052039880890", "G4ABC")},
        {"two points", Header("46020.5203.88089", "G4ABC")},
        {"point first", Header(".460205203988089", "G4ABC")},
        {"a letter", Header("46020.520398808x", "G4ABC")},
        // UI-View's own five-digit days are read eight fraction digits at once: a byte just
        // outside the digits anywhere among them, or before them, is none.
        {"a colon among the last eight", Header("46020.52039:8089", "G4ABC")},
        {"a slash among the last eight", Header("46020.5203988/89", "G4ABC")},
        {"a high byte among the last eight", Header("46020.52\xB0" "3988089", "G4ABC")},
        {"a letter in the first two", Header("46020.x203988089", "G4ABC")},
        {"a letter in the day", Header("460x0.5203988089", "G4ABC")},
        {"a sign", Header("-46020.520398808", "G4ABC")},
        {"past the last day", Header("2958466.00000000", "G4ABC")},
        {"rounds past the last day", Header("2958465.99999999", "G4ABC")},
        {"ISO layout with no such date read as the older one",
         "2009-02-31 12:34:56 12:34:56R G4ABC>APRS"},
        {"ISO date without the mark", "2009-01-02 12:34:56 12:34:56X G4ABC>APRS"},
    };
    for (const auto& c : cases) {
        // Asks for the log's clock time rather than going through TimeOf, so a refusal here comes
        // from reading the stamp and not from the range check after the shift to UTC.
        EXPECT_EQ(LogClockSecondsOfHeader(c.header), std::nullopt) << c.name;
    }
}

TEST(UtcSecondsOfHeader, TakesTheLogsOffsetFromUtcOff) {
    const std::string header = "2026-07-16 00:30:00 00:30:00R G4ABC>APRS";
    EXPECT_EQ(TimeOf(header, 0), "2026-07-16T00:30:00Z");
    // The shift can cross midnight: 00:30 less one hour is 23:30 of the day before.
    EXPECT_EQ(TimeOf(header, 60), "2026-07-15T23:30:00Z");
    EXPECT_EQ(TimeOf(header, -330), "2026-07-16T06:00:00Z");
    // A header without a readable time stays without one, whatever the offset.
    EXPECT_EQ(TimeOf(Header("46020.52x", "G4ABC"), 60), std::nullopt);
    // Past the year 9999 the time was written as 0000-01-01T13:59:59Z, and ordered first.
    const std::string last = "9999-12-31 23:59:59 23:59:59R G4ABC>APRS";
    // A clock 14 hours behind UTC puts this at 13:59:59 on the first day of year 10000, which four
    // year digits cannot hold. The limit applies to the UTC result, not to the stamp: the next
    // case has the same offset and lands on the last second that fits.
    EXPECT_EQ(TimeOf(last, -840), std::nullopt);
    EXPECT_EQ(TimeOf("9999-12-31 09:59:59 09:59:59R G4ABC>APRS", -840), "9999-12-31T23:59:59Z");
    EXPECT_EQ(TimeOf(last, 0), "9999-12-31T23:59:59Z");
    // The low end has room below the log's first year: 14 hours before 0100-01-01 falls in year
    // 99, padded to four digits.
    EXPECT_EQ(TimeOf("0100-01-01 00:00:00 00:00:00R G4ABC>APRS", 840), "0099-12-31T10:00:00Z");
}

// Second -1 needs division that rounds down. Rounding toward zero would give day 0 and a negative
// time of day instead of day -1 and second 86399. For 1784205296 the split is 20650 days and 45296
// seconds, or 12:34:56.
TEST(IsoUtcTime, SpellsTimesAroundTheEpochAndTheDay) {
    const struct {
        const char* name;
        std::int64_t seconds;
        std::string expected;
    } cases[] = {
        {"the epoch", 0, "1970-01-01T00:00:00Z"},
        {"a second before it", -1, "1969-12-31T23:59:59Z"},
        {"the last second of a day", 86399, "1970-01-01T23:59:59Z"},
        {"a time of day", 1784205296, "2026-07-16T12:34:56Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoUtcTime(c.seconds), c.expected) << c.name;
}

// Days from the log's first (year 100) to its last (9999-12-31) against the standard library's
// calendar, at a time of day that moves with the day: every day of 1600 to 2400, which holds
// each kind of leap and century year, and every seventh day elsewhere.
TEST(IsoUtcTime, AgreesWithTheCalendarOnTheDaysTheLogHolds) {
    using namespace std::chrono;
    const sys_days first = year{100} / 1 / 1;
    const sys_days last = year{9999} / 12 / 31;
    const sys_days everyDayFrom = year{1600} / 1 / 1;
    const sys_days everyDayUntil = year{2400} / 12 / 31;
    int mismatches = 0;
    // Stops after five mismatches, so that a broken conversion does not print a failure for each
    // of the many days walked.
    for (sys_days day = first; day <= last && mismatches < 5;) {
        const std::int64_t dayNumber = day.time_since_epoch().count();
        // In C++ the remainder takes the sign of the dividend, and days before 1970 are negative,
        // so 86400 is added and the remainder taken again. Day -1 gives -7919, then 78481, which
        // is 21:48:01. As 7919 shares no factor with 86400, any 86400 days in a row meet each
        // second of the day once.
        const std::int64_t secondOfDay = ((dayNumber * 7919) % 86400 + 86400) % 86400;
        const std::int64_t seconds = dayNumber * 86400 + secondOfDay;
        const year_month_day date{day};
        // Taking the day's start off again leaves the seconds since midnight, which hh_mm_ss
        // splits without help from the code under test.
        const hh_mm_ss time{seconds * 1s - day.time_since_epoch()};
        char expected[32];
        std::snprintf(expected, sizeof expected, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
        const std::string actual = IsoUtcTime(seconds);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << actual << " where " << expected << " was expected";
        }
        const bool daily = day >= everyDayFrom && day <= everyDayUntil;
        const sys_days step = day + days{daily ? 1 : 7};
        // A weekly step could jump over the final day, so it is cut back to it. The test day <
        // last lets the loop end: without it, the step from the last day would be cut back to the
        // same day for ever.
        day = step > last && day < last ? last : step;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace logpellmark
