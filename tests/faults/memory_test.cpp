// Memory and yields: a single 200 MiB line costs no more than the two copies of it that are kept,
// the run's peak memory does not grow with the log's size, and the yield hook is reached once
// per considered record.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "extract_run.h"
#include "fault_fixture.h"
#include "station_patterns.h"

namespace logpellmark::testing {
namespace {

namespace fs = std::filesystem;
using Records = NumberedRecords;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr const char* kSanitizedNote =
    "peak memory is judged in the normal build only: the sanitizer's allocator copies on every "
    "realloc and keeps freed blocks in quarantine";

constexpr long kMiB = 1024;  // ru_maxrss counts KiB

// A file of `size` bytes: `head`, then NUL bytes, no line end anywhere. The NULs are a hole in
// the file, so it takes no disk space and is made at once.
void WriteLongLine(const fs::path& path, const std::string& head, std::uintmax_t size) {
    WriteFile(path, head);
    fs::resize_file(path, size);
}

// One line of 200 MiB: the reader holds it once, and the current lines that the error report
// shows (they outlive the run) hold a second copy; the bound allows those two and half a line
// more, and nothing that grows further with the line.
constexpr std::uintmax_t kLineSize = 200u << 20;
constexpr long kLineBoundKiB = static_cast<long>(kLineSize / 1024 * 5 / 2);

TEST_F(CliFaultTest, LastHeaderOf200MiBIsDroppedHoldingAtMostTwoCopiesOfIt) {
    WriteLongLine(folder_ / "log.txt", Header("45123.5123456789", "W1AW").substr(0, 32), kLineSize);
    ChildSetup setup;
    setup.measurePeak = true;
    const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.err, "No record matched; no file was written.\n");
    EXPECT_FALSE(fs::exists(folder_ / "Select.txt"));
    std::printf("peak memory for a 200 MiB line: %ld MiB\n", outcome.peakKiB / kMiB);
    if (kSanitized) GTEST_SKIP() << kSanitizedNote;
    EXPECT_LE(outcome.peakKiB, kLineBoundKiB);
}

// Held back: the error report is built as one string holding the whole line, a third copy
// (about 3 times the line at the peak). Enable once the report is written out piece by piece.
TEST_F(CliFaultTest, MalformedHeaderOf200MiBIsReportedHoldingAtMostTwoCopiesOfIt) {
    WriteLongLine(folder_ / "log.txt", "4", kLineSize);
    ChildSetup setup;
    setup.errorFile = folder_ / "told";
    setup.measurePeak = true;
    const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
    EXPECT_EQ(outcome.exitStatus, 1);
    // The report shows the whole line: "4" and the NULs after it.
    const std::string empty = Report(5, "Invalid procedure call or argument");
    const std::string head = empty.substr(0, empty.find("Line 1 = ") + 9) + "4" + '\0';
    const std::string tail = std::string(1, '\0') + "\nLine 2 = \n";
    ASSERT_EQ(fs::file_size(folder_ / "told"), head.size() - 2 + kLineSize + tail.size() - 1);
    std::ifstream told(folder_ / "told", std::ios::binary);
    std::string start(head.size(), ' ');
    std::string end(tail.size(), ' ');
    told.read(start.data(), static_cast<std::streamsize>(start.size()));
    told.seekg(-static_cast<std::streamoff>(end.size()), std::ios::end);
    told.read(end.data(), static_cast<std::streamsize>(end.size()));
    EXPECT_EQ(start, head);
    EXPECT_EQ(end, tail);
    EXPECT_FALSE(fs::exists(folder_ / "Select.txt"));
    std::printf("peak memory for a failing 200 MiB line: %ld MiB\n", outcome.peakKiB / kMiB);
    if (kSanitized) GTEST_SKIP() << kSanitizedNote;
    EXPECT_LE(outcome.peakKiB, kLineBoundKiB);
}

TEST_F(CliFaultTest, PeakMemoryDoesNotGrowWithTheLog) {
    // A block of about 0.75 MiB with one wanted record, repeated.
    std::string block = Records::Log(4096, 1);
    for (std::size_t i = 1; i < 8192; ++i) {
        if (!Records::Wanted(i)) block += Records::Log(i, 1);
    }
    const struct {
        const char* name;
        std::size_t blocks;
    } sizes[] = {{"10 MiB", 10u * (1u << 20) / block.size()},
                 {"200 MiB", 200u * (1u << 20) / block.size()}};
    std::vector<long> peaks;
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        {
            std::ofstream out(folder_ / "log.txt", std::ios::binary | std::ios::trunc);
            for (std::size_t i = 0; i < size.blocks; ++i) out << block;
        }
        ChildSetup setup;
        setup.measurePeak = true;
        const ChildOutcome outcome = Cli({"-s", Records::kSearch, "log.txt"}, setup);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.err,
                  "Copied " + std::to_string(size.blocks) + " records to Select.txt\n");
        EXPECT_EQ(fs::file_size(folder_ / "Select.txt"), 24 + size.blocks * Records::kRecordSize);
        peaks.push_back(outcome.peakKiB);
        std::printf("peak memory on the %s log: %ld KiB\n", size.name, outcome.peakKiB);
    }
    // Twenty times the log, and the peak may differ by no more than allocator noise.
    EXPECT_LE(peaks[1], peaks[0] + kMiB);
}

// The hook comes before the first header search and after every record that reaches the
// pattern test, wanted or not; noise lines and records of other kinds pass without one.
TEST(YieldTest, HookIsReachedOncePerConsideredRecord) {
    TempFolder folder;
    std::string log;
    std::vector<std::uint64_t> expected{0};  // bytes read at each yield
    std::uint64_t wanted = 0;
    for (std::size_t i = 0; i < 40000; ++i) {
        switch (i % 5) {
        case 0:
        case 1:  // considered; wanted or not by its station
            log += Records::Log(i, 1);
            expected.push_back(log.size());
            wanted += Records::Wanted(i) ? 1 : 0;
            break;
        case 2: log += Records::HeaderOf(i) + "\r\n>status text\r\n"; break;
        case 3: log += "# noise\r\n\r\n"; break;
        case 4: log += Records::HeaderOf(i) + "\r\n:DL1ABC   :message\r\n"; break;
        }
    }
    log += "# the end\r\n";
    WriteFile(folder / "log.txt", log);

    ExtractRequest request;
    request.logPath = folder / "log.txt";
    request.patterns = SplitSearchString(Records::kSearch);
    request.outputFolder = folder.path();
    request.outputName = [] { return std::string("Select"); };
    ExtractProgress progress;
    request.progress = &progress;
    std::vector<std::uint64_t> seen;
    const ExtractResult result = RunExtract(request, [&] { seen.push_back(progress.bytesRead); });

    EXPECT_EQ(seen.size(), 2 * 40000 / 5 + 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(result.recordsCopied, wanted);
}

}  // namespace
}  // namespace logpellmark::testing
