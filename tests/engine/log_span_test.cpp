// A log's first and last header times, read from its two ends only.
#include <gtest/gtest.h>

#include <string>

#include "log_span.h"
#include "record_time.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;
using testing::TempFolder;
using testing::WriteFile;

std::string TimeText(std::optional<std::int64_t> time) {
    return time ? IsoUtcTime(*time) : "none";
}

TEST(LogSpan, FindsTheFirstAndLastHeaderWithATime) {
    const std::string early = "2023-07-09 10:00:00 10:00:00R DL1ABC>APRS:";
    const std::string late = Header("45117.5000000000", "DL1ABC");  // 2023-07-10 12:00
    const struct {
        const char* name;
        std::string log;
        bool whole;
        std::string first;
        std::string last;
    } cases[] = {
        {"both layouts, noise around them",
         "START UTC\r\n\r\n" + early + "\r\n!a\r\n" + late + "\r\n=b\r\nnoise\r\n", true,
         "2023-07-09T10:00:00Z", "2023-07-10T12:00:00Z"},
        {"line ends of every kind", early + "\n!a\r" + late + "\r\n`c", true,
         "2023-07-09T10:00:00Z", "2023-07-10T12:00:00Z"},
        {"no header with a time", "START\r\n!a\r\n12 no stamp>X\r\n", true, "none", "none"},
        // Cut at both ends: a line cut short at the start's end, or begun before the end's
        // start, may be no line of the log's own.
        {"the start's last line may be cut", "!a\r\n" + early, false, "none",
         "2023-07-09T10:00:00Z"},
        {"the end's first line may be cut", late + "\r\n!a", false, "2023-07-10T12:00:00Z",
         "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeText(FirstHeaderTime(c.log, c.whole)), c.first) << c.name;
        EXPECT_EQ(TimeText(LastHeaderTime(c.log, c.whole)), c.last) << c.name;
    }
}

// A log longer than what is read at each end: the middle is never looked at.
TEST(LogSpan, ReadsOnlyTheEndsOfALongLog) {
    TempFolder folder;
    const std::string first = "2023-07-09 10:00:00 10:00:00R DL1ABC>APRS:\r\n!a\r\n";
    const std::string middle = "2023-07-01 00:00:00 00:00:00R DL1ABC>APRS:\r\n!m\r\n";
    const std::string last = "2023-07-10 09:00:00 09:00:00R G4XYZ>APRS:\r\n!z\r\n";
    std::string log = first;
    while (log.size() < 3 * kLogSpanLook) log += middle;
    WriteFile(folder / "long.txt", log + last);
    const LogSpan span = LogSpanOfFile(folder / "long.txt");
    EXPECT_EQ(TimeText(span.first), "2023-07-09T10:00:00Z");
    EXPECT_EQ(TimeText(span.last), "2023-07-10T09:00:00Z");

    WriteFile(folder / "short.txt", first);
    EXPECT_EQ(TimeText(LogSpanOfFile(folder / "short.txt").last), "2023-07-09T10:00:00Z");
    EXPECT_EQ(TimeText(LogSpanOfFile(folder / "missing.txt").first), "none");
}

}  // namespace
}  // namespace logpellmark
