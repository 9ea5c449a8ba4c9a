// Memory and yields: a single 200 MiB line is held once, whether it is copied or not,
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
// shows (they outlive the run) keep only its start; the bound allows the one copy and half a
// line more, and no second copy.
constexpr std::uintmax_t kLineSize = 200u << 20;
constexpr long kLineBoundKiB = static_cast<long>(kLineSize / 1024 * 3 / 2);

TEST_F(CliFaultTest, LastHeaderOf200MiBIsDroppedHoldingItOnce) {
    WriteLongLine(folder_ / "log.txt", Header("45123.5123456789", "W1AW").substr(0, 32), kLineSize);
    ChildSetup setup;
    setup.measurePeak = true;
    const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.err, "No UI-View record in this file; no file was written.\n");
    EXPECT_FALSE(fs::exists(folder_ / "Select.txt"));
    std::printf("peak memory for a 200 MiB line: %ld MiB\n", outcome.peakKiB / kMiB);
    if (kSanitized) GTEST_SKIP() << kSanitizedNote;
    EXPECT_LE(outcome.peakKiB, kLineBoundKiB);
}

// The report shows the start of the line and its length: a 200 MiB line used to be written
// whole to standard error.
TEST_F(CliFaultTest, MalformedHeaderOf200MiBIsReportedHoldingItOnce) {
    WriteLongLine(folder_ / "log.txt", "4", kLineSize);
    ChildSetup setup;
    setup.measurePeak = true;
    const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
    EXPECT_EQ(outcome.exitStatus, 1);
    std::string shown = "4";
    for (int i = 1; i < 200; ++i) shown += "^@";
    EXPECT_EQ(outcome.err, Report(5, "Invalid procedure call or argument",
                                  shown + "\xE2\x80\xA6 (209715200 characters)", "", "log.txt:1"));
    EXPECT_FALSE(fs::exists(folder_ / "Select.txt"));
    std::printf("peak memory for a failing 200 MiB line: %ld MiB\n", outcome.peakKiB / kMiB);
    if (kSanitized) GTEST_SKIP() << kSanitizedNote;
    EXPECT_LE(outcome.peakKiB, kLineBoundKiB);
}

// A record of 100 MiB that is copied, its information line last in the log: neither the lines
// kept for a report nor the TNC2 line hold a second copy of it. Both used to: 210 MiB for the
// extract, 310 MiB for tnc2.
TEST_F(CliFaultTest, CopiedLineOf100MiBIsHeldOnce) {
    constexpr std::uintmax_t kLong = 100u << 20;
    WriteLongLine(folder_ / "log.txt", Header("45123.5123456789", "W1AW") + "\r\n!", kLong);
    for (const char* format : {"uiview", "tnc2"}) {
        SCOPED_TRACE(format);
        ChildSetup setup;
        setup.measurePeak = true;
        const ChildOutcome outcome = Cli({"-s", "W1AW", "-f", format, "-o", "out", "log.txt"}, setup);
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
        EXPECT_GT(fs::file_size(folder_ / "out"), kLong - 1024);
        std::printf("peak memory copying a 100 MiB line (%s): %ld MiB\n", format,
                    outcome.peakKiB / kMiB);
        if (kSanitized) continue;
        EXPECT_LE(outcome.peakKiB, static_cast<long>(kLong / 1024 * 3 / 2));
    }
}

TEST_F(CliFaultTest, PeakMemoryDoesNotGrowWithTheLog) {
    // A block of about 0.75 MiB with one wanted record, repeated.
    std::string block = Records::Log(4096, 1);
    for (std::size_t i = 1; i < 8192; ++i) {
        if (!Records::Wanted(i)) block += Records::Log(i, 1);
    }
    // The smaller log is long enough to keep every slot of the chunked framer busy.
    const struct {
        const char* name;
        std::size_t blocks;
    } sizes[] = {{"48 MiB", 48u * (1u << 20) / block.size()},
                 {"480 MiB", 480u * (1u << 20) / block.size()}};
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
        peaks.push_back(outcome.peakPrivateKiB);
        std::printf("peak memory on the %s log: %ld KiB private, %ld KiB of files mapped\n",
                    size.name, outcome.peakPrivateKiB, outcome.peakMappedKiB);
        // A log read through a mapping has no more than 64 MiB of it mapped at a time (the
        // program's own files are mapped besides).
        EXPECT_LE(outcome.peakMappedKiB, 72 * kMiB);
    }
    // Ten times the log, and the private peak may differ by no more than allocator noise.
    EXPECT_LE(peaks[1], peaks[0] + kMiB);
}

// A line the run has no use for (not a header, not the information line of a record that is
// tested) is not held whole however long it is: the run's memory stays that of ordinary lines,
// and the records after it are found as ever. Each log holds one 200 MiB line, then a wanted
// record.
TEST_F(CliFaultTest, LongSkippedLinesAreNotHeldWhole) {
    const std::string header = Header("45123.5123456789", "W1AW");
    const std::string record = header + "\r\n!5130.00N/00700.00E-\r\n";
    const std::string extract = "45123.5123456789\xFEstart\r\n" + record;
    const struct {
        const char* name;
        std::string head;  // the long line's start; NUL bytes make up the rest
    } cases[] = {
        {"noise between records", "x"},
        {"a line holding START", "45123 START"},
        {"a status report's information line", header + "\r\n>status"},
        {"a message's information line", header + "\r\n:W1AW     :hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder_ / "Select.txt");
        WriteLongLine(folder_ / "log.txt", c.head, kLineSize);
        std::ofstream(folder_ / "log.txt", std::ios::binary | std::ios::app) << "\r\n" + record;
        ChildSetup setup;
        setup.measurePeak = true;
        const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.err, "Copied 1 record to Select.txt\n");
        EXPECT_EQ(ReadFile(folder_ / "Select.txt"), extract);
        // Private memory: where the log is mapped, the resident set counts the windows' pages
        // the framing threads read ahead into the long line, a few MiB more or less each run.
        std::printf("peak memory with a skipped 200 MiB line (%s): %ld KiB private, %ld KiB "
                    "resident\n",
                    c.name, outcome.peakPrivateKiB, outcome.peakKiB);
        if (!kSanitized) {
            EXPECT_LE(outcome.peakPrivateKiB, 16 * kMiB);
        }
    }
}

// A failure after a long skipped line shows that line's start and whole length, though the
// run kept no more of it.
TEST_F(CliFaultTest, ReportShowsALongSkippedLineByItsStartAndLength) {
    const std::string header = Header("45123.5123456789", "W1AW");
    WriteLongLine(folder_ / "log.txt", header + "\r\n>status", kLineSize);
    std::ofstream(folder_ / "log.txt", std::ios::binary | std::ios::app)
        << "\r\n45127 no route here\r\n";
    const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"});
    std::string shown = ">status";
    for (int i = 7; i < 200; ++i) shown += "^@";
    const std::size_t length = kLineSize - header.size() - 2;
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.err, Report(5, "Invalid procedure call or argument", "45127 no route here",
                                  shown + "\xE2\x80\xA6 (" + std::to_string(length) +
                                      " characters)",
                                  "log.txt:3"));
}

// With too little memory for a line the run must hold, the run fails with error 7 and its
// report, like any failure; it used to end in std::bad_alloc and SIGABRT. The same limit
// leaves room for a skipped line of the same length.
TEST_F(CliFaultTest, OutOfMemoryIsReportedAsErrorSeven) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    constexpr std::uintmax_t kLong = 100u << 20;
    const struct {
        const char* name;
        std::string head;
        int exitStatus;
        std::string firstLines;  // what standard error begins with
    } cases[] = {
        {"a header line of 100 MiB", "4", 1,
         "Error #  7 was generated by logpellmark\nOut of memory\nLine 1 = 4^@^@"},
        {"a skipped line of 100 MiB", "x", 0,
         "No UI-View record in this file; no file was written.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLongLine(folder_ / "log.txt", c.head, kLong);
        ChildSetup setup;
        setup.addressSpaceLimit = 128ul << 20;  // ulimit -v 131072
        const ChildOutcome outcome = Cli({"-s", "W1AW", "log.txt"}, setup);
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        EXPECT_EQ(outcome.err.substr(0, c.firstLines.size()), c.firstLines) << outcome.err;
        EXPECT_EQ(outcome.err.find("terminate"), std::string::npos);
    }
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
    request.input.log = folder / "log.txt";
    request.selection.patterns = SplitSearchString(Records::kSearch);
    request.output.place = ExtractNamedInFolder{[] { return std::string("Select"); }, folder.path()};
    ExtractProgress progress;
    request.hooks.progress = &progress;
    std::vector<std::uint64_t> seen;
    request.hooks.yield = [&] { seen.push_back(progress.bytesRead); };
    const ExtractResult result = RunExtract(request);

    EXPECT_EQ(seen.size(), 2 * 40000 / 5 + 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(result.recordsCopied, wanted);
}

}  // namespace
}  // namespace logpellmark::testing
