// Time zones: POSIX TZ strings, the system's zone files checked against the C library's own
// reading of them, and local times read as UTC across the changes of daylight saving time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "record_time.h"
#include "scoped_tz.h"
#include "time_zone.h"
#include "zone_file.h"

namespace logpellmark {
namespace {

// Seconds since 1970 of a date and time, read as UTC (or as a local clock's reading).
std::int64_t At(int y, unsigned m, unsigned d, int hours, int minutes = 0) {
    using namespace std::chrono;
    const sys_days day = year{y} / month{m} / std::chrono::day{d};
    return std::int64_t{day.time_since_epoch().count()} * 86400 + hours * 3600 + minutes * 60;
}

TEST(ZoneRuleOfText, ReadsPosixStrings) {
    const struct {
        const char* text;
        std::int32_t standard;
        std::optional<std::int32_t> daylight;
        std::int64_t changeInMarch2023;  // the first change of 2023 (0: none)
    } cases[] = {
        {"UTC0", 0, std::nullopt, 0},
        {"<+0530>-5:30", 19800, std::nullopt, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200, At(2023, 3, 26, 1)},
        {"EST5EDT,M3.2.0,M11.1.0", -18000, -14400, At(2023, 3, 12, 7)},
        // No days given: the United States' rule, as the C library reads it.
        {"EST5EDT", -18000, -14400, At(2023, 3, 12, 7)},
        {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", -10800, -7200, At(2023, 3, 26, 1)},
        // Day 60 without leap days is 1 March in every year; 59 counted from 0 is 1 March only
        // in a year without 29 February.
        {"XXX-1YYY,J60,J300", 3600, 7200, At(2023, 3, 1, 1)},
        {"XXX-1YYY,59/0:30:15,300", 3600, 7200, At(2023, 3, 1, 0, 30) + 15 - 3600},
    };
    for (const auto& c : cases) {
        const std::optional<ZoneRule> rule = ZoneRuleOfText(c.text);
        ASSERT_TRUE(rule) << c.text;
        EXPECT_EQ(rule->standardOffset, c.standard) << c.text;
        EXPECT_EQ(rule->daylight ? std::optional(rule->daylight->offset) : std::nullopt,
                  c.daylight)
            << c.text;
        const std::vector<ZoneChange> changes = ZoneChangesInYear(*rule, 2023);
        EXPECT_EQ(changes.empty() ? 0 : changes.front().utcSeconds, c.changeInMarch2023) << c.text;
    }
}

TEST(ZoneRuleOfText, RefusesWhatIsNoTzString) {
    for (const char* text : {"", "Europe/Berlin", "CET", "CE-1", "CET-1CEST,M3.5.0",
                             "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
                             "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J300", "CET-25",
                             "CET-1CEST,M3.5.0,M10.5.0/3x", "<+05-5", "local"}) {
        EXPECT_EQ(ZoneRuleOfText(text), std::nullopt) << text;
    }
}

TEST(TimeZone, SouthernRuleKeepsSummerAcrossTheNewYear) {
    const TimeZone sydney = *TimeZone::Named("AEST-10AEDT,M10.1.0,M4.1.0/3");
    EXPECT_EQ(sydney.OffsetAt(At(2030, 12, 31, 23)), 11 * 3600);
    EXPECT_EQ(sydney.OffsetAt(At(2031, 1, 1, 1)), 11 * 3600);
    EXPECT_EQ(sydney.OffsetAt(At(2031, 6, 1, 0)), 10 * 3600);
    // 6 April 2031, 03:00 summer time is 16:00 UTC the day before.
    EXPECT_EQ(sydney.OffsetAt(At(2031, 4, 5, 15, 59)), 11 * 3600);
    EXPECT_EQ(sydney.OffsetAt(At(2031, 4, 5, 16)), 10 * 3600);
}

// A local time of Berlin's clock read as UTC, around both changes of 2023.
TEST(TimeZone, ReadsLocalTimesAcrossTheChanges) {
    const std::optional<TimeZone> berlin = TimeZone::Named("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(berlin);
    const struct {
        const char* name;
        std::int64_t local;
        std::int64_t utc;
    } cases[] = {
        {"winter", At(2023, 1, 15, 12), At(2023, 1, 15, 11)},
        {"summer", At(2023, 7, 15, 12), At(2023, 7, 15, 10)},
        {"the last minute before the clock went forward", At(2023, 3, 26, 1, 59),
         At(2023, 3, 26, 0, 59)},
        {"a time the clock skipped: the offset before", At(2023, 3, 26, 2, 30),
         At(2023, 3, 26, 1, 30)},
        {"the first minute after", At(2023, 3, 26, 3), At(2023, 3, 26, 1)},
        {"the hour shown twice: its first time", At(2023, 10, 29, 2, 30), At(2023, 10, 29, 0, 30)},
        {"the hour after it", At(2023, 10, 29, 3), At(2023, 10, 29, 2)},
        {"the change's day, before it", At(2023, 10, 29, 0, 30), At(2023, 10, 28, 22, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsoUtcTime(berlin->UtcOfLocal(c.local)), IsoUtcTime(c.utc)) << c.name;
    }
    // The same times again in another order: the day remembered does not answer for another.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        EXPECT_EQ(berlin->UtcOfLocal(it->local), it->utc) << it->name;
    }
    // A header on that clock.
    EXPECT_EQ(UtcSecondsOfHeader("2023-07-15 12:00:00 12:00:00R G4ABC>APRS", *berlin),
              At(2023, 7, 15, 10));
}

TEST(TimeZone, FixedOffsetAndUtc) {
    EXPECT_EQ(TimeZone().UtcOfLocal(At(2023, 7, 1, 12)), At(2023, 7, 1, 12));
    EXPECT_EQ(TimeZone::FixedOffset(-330 * 60).UtcOfLocal(At(2023, 7, 1, 12)),
              At(2023, 7, 1, 17, 30));
}

#ifndef _WIN32

std::string ZoneFileBytes(const char* name) {
    std::ifstream file(std::string("/usr/share/zoneinfo/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using testing::ScopedTz;

// The offsets our reading of a zone file gives agree with the C library's reading of the same
// file: every three days from 1900 to 2100 (past the file's list, into its footer's rule), and
// an hour either side of each change the C library reports.
TEST(TimeZone, AgreesWithTheCLibraryOnZoneFiles) {
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Sydney",
                             "America/St_Johns", "Asia/Kolkata", "Pacific/Apia",
                             "America/Sao_Paulo", "Europe/Dublin"}) {
        const std::optional<TimeZone> zone = TimeZone::Named(name);
        ASSERT_TRUE(zone) << name;
        const ScopedTz tz(name);
        int mismatches = 0;
        long previous = LONG_MIN;
        for (std::int64_t t = At(1900, 1, 1, 0); t < At(2100, 1, 1, 0) && mismatches < 3;
             t += 3 * 86400 + 3607) {
            const auto check = [&](std::int64_t u) {
                const std::time_t time = static_cast<std::time_t>(u);
                std::tm local{};
                localtime_r(&time, &local);
                if (zone->OffsetAt(u) != local.tm_gmtoff) {
                    ++mismatches;
                    ADD_FAILURE() << name << " at " << IsoUtcTime(u) << ": " << zone->OffsetAt(u)
                                  << " where the C library gives " << local.tm_gmtoff;
                }
                return local.tm_gmtoff;
            };
            const long offset = check(t);
            if (previous != LONG_MIN && offset != previous) {
                // A change within the last three days: find it to the second and look either side.
                std::int64_t low = t - 3 * 86400 - 3607;
                std::int64_t high = t;
                while (high - low > 1) {
                    const std::int64_t middle = low + (high - low) / 2;
                    const std::time_t time = static_cast<std::time_t>(middle);
                    std::tm local{};
                    localtime_r(&time, &local);
                    (local.tm_gmtoff == offset ? high : low) = middle;
                }
                check(high - 1);
                check(high);
                check(high + 3600);
            }
            previous = offset;
        }
        EXPECT_EQ(mismatches, 0) << name;
    }
}

TEST(TimeZone, NamesComeFromTheZoneFolderOnly) {
    EXPECT_TRUE(TimeZone::Named("Europe/Berlin"));
    EXPECT_TRUE(TimeZone::Named("UTC"));
    for (const char* name : {"Nowhere/Atlantis", "/etc/localtime", "../zoneinfo/Europe/Berlin",
                             "Europe/../../../etc/passwd", "Europe", ""}) {
        EXPECT_EQ(TimeZone::Named(name).has_value(), false) << name;
    }
}

TEST(TimeZone, LocalFollowsTz) {
    const std::int64_t summer = At(2023, 7, 1, 12);
    for (const char* value : {"Europe/Berlin", ":Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin",
                              "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        const ScopedTz tz(value);
        EXPECT_EQ(TimeZone::Local().OffsetAt(summer), 7200) << value;
    }
    // What the C library reads as UTC.
    for (const char* value : {"", "Nowhere/Atlantis"}) {
        const ScopedTz tz(value);
        EXPECT_EQ(TimeZone::Local().OffsetAt(summer), 0) << value;
    }
}

// A zone file cut anywhere, or spoilt, is refused or read without what was cut: never read
// outside its bytes.
TEST(TimeZoneOfZoneFile, RefusesCutAndSpoiltFiles) {
    const std::string berlin = ZoneFileBytes("Europe/Berlin");
    ASSERT_GT(berlin.size(), 100U);
    const std::size_t footer = berlin.rfind('\n', berlin.size() - 2);
    for (std::size_t size = 0; size < footer; ++size) {
        EXPECT_EQ(TimeZoneOfZoneFile(berlin.substr(0, size)).has_value(), false) << size;
    }
    // Without its footer the last change's offset stays: winter time in 2050's summer.
    const std::optional<TimeZone> cut = TimeZoneOfZoneFile(berlin.substr(0, footer + 1));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->OffsetAt(At(2050, 7, 1, 0)), 3600);
    EXPECT_EQ(TimeZoneOfZoneFile(berlin)->OffsetAt(At(2050, 7, 1, 0)), 7200);

    std::string spoilt = berlin;
    spoilt[0] = 'X';
    EXPECT_EQ(TimeZoneOfZoneFile(spoilt).has_value(), false);
    EXPECT_EQ(TimeZoneOfZoneFile("TZif2 but nothing else").has_value(), false);
}

#endif

}  // namespace
}  // namespace logpellmark
