// Dates to day numbers, and the Type mismatch failure for texts that make no date.
#include <gtest/gtest.h>

#include "day_number.h"
#include "failure.h"

namespace logpellmark {
namespace {

TEST(DayNumberOfDate, CountsFromThe30thOfDecember1899) {
    EXPECT_EQ(DayNumberOfDate(1899, 12, 30), 0);
    // Day 0 is 30 December and day 1 is 31 December, so 1 January 1900 is day 2.
    EXPECT_EQ(DayNumberOfDate(1900, 1, 1), 2);
    EXPECT_EQ(DayNumberOfDate(1900, 3, 1), 61);  // 1900 was no leap year
    EXPECT_EQ(DayNumberOfDate(1999, 1, 1), 36161);
    // 2000 is divisible by 400 and so keeps its leap day: 36161 + 365 + 59 = 36585.
    EXPECT_EQ(DayNumberOfDate(2000, 2, 29), 36585);
    EXPECT_EQ(DayNumberOfDate(2023, 7, 16), 45123);
    // Dates before day 0 count down: 36524 days lie between the two New Years, and 2 - 36524 =
    // -36522.
    EXPECT_EQ(DayNumberOfDate(1800, 1, 1), -36522);
}

TEST(DayNumberOfDate, RefusesDatesThatDoNotExist) {
    EXPECT_EQ(DayNumberOfDate(2001, 2, 31), std::nullopt);
    EXPECT_EQ(DayNumberOfDate(2001, 2, 29), std::nullopt);
    EXPECT_EQ(DayNumberOfDate(2001, 13, 1), std::nullopt);
    EXPECT_EQ(DayNumberOfDate(2001, 0, 1), std::nullopt);
    EXPECT_EQ(DayNumberOfDate(2001, 4, 0), std::nullopt);
    // A two-digit year is refused, not expanded to a century.
    EXPECT_EQ(DayNumberOfDate(99, 1, 1), std::nullopt);
    EXPECT_EQ(DayNumberOfDate(10000, 1, 1), std::nullopt);
}

TEST(DayNumberOfDateTexts, ReadsMonthDayYearTexts) {
    EXPECT_EQ(DayNumberOfDateTexts("07", "16", "2023"), 45123);
    // Blanks around a part are accepted, but a blank inside one, as in "20 01" below, fails.
    EXPECT_EQ(DayNumberOfDateTexts(" 1", "01 ", "1999"), 36161);
}

TEST(DayNumberOfDateTexts, FailsWithTypeMismatch) {
    const struct {
        const char* month;
        const char* day;
        const char* year;
    } cases[] = {
        {"02", "31", "2001"}, {"02", "29", "2001"}, {"13", "01", "2001"}, {"x", "01", "2001"},
        {"01", "1.5", "2001"}, {"01", "-1", "2001"}, {"", "01", "2001"}, {"01", "01", "20 01"},
    };
    for (const auto& c : cases) {
        try {
            DayNumberOfDateTexts(c.month, c.day, c.year);
            // Reached only if the call did not throw.
            ADD_FAILURE() << c.month << "/" << c.day << "/" << c.year << " was taken as a date";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 13);
            // With a start position of 0, rfind can match only at the beginning, so this checks
            // the prefix and lets further text follow.
            EXPECT_EQ(failure.description().rfind("Type mismatch", 0), 0u) << failure.description();
        }
    }
}

TEST(DayNumberOfIsoDate, ReadsYearMonthDay) {
    EXPECT_EQ(DayNumberOfIsoDate("2023-07-16"), 45123);
    // An impossible date, a one-digit month, another field order, a trailing character and an
    // empty text must each throw.
    for (const char* text : {"2023-02-30", "2023-7-16", "16.07.2023", "2023-07-16x", ""}) {
        EXPECT_THROW(DayNumberOfIsoDate(text), Failure) << text;
    }
}

}  // namespace
}  // namespace logpellmark
