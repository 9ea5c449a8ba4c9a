// Which framed records the selection keeps: patterns, exclusions, the start day while the
// switch is on, and the end day.
#include <gtest/gtest.h>

#include <optional>

#include "record_selection.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;

// Each row sets just the limits it is about, so the result hangs on one rule. Both day limits take
// in their own day: with 45124 as the start, 45123.9 is dropped and 45124.0 kept; with 45124 as
// the end, 45124.99999 is kept and 45125.0 dropped.
TEST(RecordSelection, KeepsByStationAndDay) {
    const struct {
        const char* name;
        const char* patterns;
        const char* exclusions;
        std::optional<bool> switchOn;  // none: unset
        std::optional<long> startDay;
        std::optional<long> endDay;
        const char* station;
        const char* stamp;  // "ISO ..." gives a header of the ISO layout with that date
        bool wanted;
    } cases[] = {
        {"matched", "DL1*", "", {}, {}, {}, "DL1ABC", "45123.5", true},
        {"not matched", "DL1*", "", {}, {}, {}, "G4XYZ", "45123.5", false},
        {"excluded", "DL1*", "*-9", {}, {}, {}, "DL1ABC-9", "45123.5", false},
        {"not excluded", "DL1*", "*-9", {}, {}, {}, "DL1ABC-7", "45123.5", true},
        {"before the start day, switch on", "*", "", true, 45124, {}, "W1AW", "45123.9", false},
        {"on the start day", "*", "", true, 45124, {}, "W1AW", "45124.0", true},
        {"before the start day, switch off", "*", "", false, 45124, {}, "W1AW", "45123.9", true},
        {"switch on without a start day: day 0", "*", "", true, {}, {}, "W1AW", "    1", true},
        {"the end day to its last moment", "*", "", {}, {}, 45124, "W1AW", "45124.99999", true},
        {"after the end day", "*", "", {}, {}, 45124, "W1AW", "45125.0", false},
        {"ISO layout on the end day", "*", "", {}, {}, 45124, "W1AW", "ISO 2023-07-17", true},
        {"ISO layout after the end day", "*", "", {}, {}, 45124, "W1AW", "ISO 2023-07-18", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractSelection selection;
        selection.patterns = SplitSearchString(c.patterns);
        // An empty text leaves the exclusions as the selection was built with them, so those rows
        // run with none set.
        if (*c.exclusions != '\0') selection.exclusions = SplitSearchString(c.exclusions);
        // The answer is copied into the callable; a row without one leaves the switch unset, which
        // is a different case from a switch that answers false.
        if (c.switchOn) selection.startDaySwitch = [on = *c.switchOn] { return on; };
        selection.startDay = c.startDay;
        selection.endDay = c.endDay;
        const std::string stamp = c.stamp;
        // The ISO rows drop the four-character mark and put the record in the day's last second,
        // so 2023-07-17, which is day 45124, must count as a whole day.
        const std::string header =
            stamp.starts_with("ISO ")
                ? stamp.substr(4) + " 23:59:59 23:59:59R " + c.station + ">APRS:"
                : Header(stamp, c.station);
        EXPECT_EQ(RecordSelection(selection).Wants(header, c.station), c.wanted);
    }
}

TEST(RecordSelection, AsksTheSwitchOnlyForStationsItWants) {
    ExtractSelection selection;
    selection.patterns = SplitSearchString("W1AW");
    // The same call is both wanted and excluded, so G4XYZ fails on the patterns and W1AW on the
    // exclusions.
    selection.exclusions = SplitSearchString("W1AW");
    int asked = 0;
    // Counts each call and answers on, since the count is already above zero when compared.
    selection.startDaySwitch = [&asked] { return ++asked > 0; };
    selection.startDay = 45000;
    const RecordSelection wants(selection);
    EXPECT_FALSE(wants.Wants(Header("45123.5", "G4XYZ"), "G4XYZ"));
    EXPECT_FALSE(wants.Wants(Header("45123.5", "W1AW"), "W1AW"));
    EXPECT_EQ(asked, 0);
    // A new RecordSelection is built after this change. Day 45123 is past the start day 45000, so
    // the record is kept after a single question.
    selection.exclusions.clear();
    EXPECT_TRUE(RecordSelection(selection).Wants(Header("45123.5", "W1AW"), "W1AW"));
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace logpellmark
