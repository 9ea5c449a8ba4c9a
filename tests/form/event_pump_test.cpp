// The run's yield hook from the window: events are handled at most once per period, and the
// clock is looked at only every so many yields.
#include <gtest/gtest.h>

#include "event_pump.h"

TEST(EventPump, PumpsAtMostOncePerCheckAndPeriod)
{
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        milliseconds period;
        unsigned callsPerCheck;
        int yields;
        int pumps;
    } cases[] = {
        {"every check once the period is over", milliseconds(0), 256, 1000, 3},
        {"every yield when every yield checks", milliseconds(0), 1, 10, 10},
        {"never within the period", milliseconds(3600 * 1000), 1, 100000, 0},
        {"no yield, no pump", milliseconds(0), 256, 0, 0},
    };
    for (const auto& row : cases) {
        int pumps = 0;
        EventPump pump([&] { ++pumps; }, row.period, row.callsPerCheck);
        for (int i = 0; i < row.yields; ++i)
            pump();
        EXPECT_EQ(pumps, row.pumps) << row.name;
    }
}

// Yields far apart in the log (a long line's blocks) look at the clock by the bytes read.
TEST(EventPump, LooksAtTheClockAfterAMegabyteReadWhateverTheYields)
{
    std::uint64_t bytesRead = 0;
    int pumps = 0;
    EventPump pump([&] { ++pumps; }, std::chrono::milliseconds(0), 4096, &bytesRead);
    for (int block = 0; block < 16; ++block) {
        bytesRead += 256 * 1024;
        pump();
    }
    EXPECT_EQ(pumps, 4);
    for (int record = 0; record < 1000; ++record) {
        bytesRead += 100;
        pump();
    }
    EXPECT_EQ(pumps, 4) << "a hundred kilobytes and a thousand yields call for no look";
}
