// Writes that fail: a full disk from the start or in the middle of the run, and a standard output
// that nobody reads. The user is told, the run ends with status 1 (never a normal end after a
// lost write), and the extract holds exactly the bytes that reached it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_fixture.h"

namespace logpellmark::testing {
namespace {

namespace fs = std::filesystem;

class WriteFaultTest : public CliFaultTest {
protected:
    void SetUp() override {
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    }
};

TEST_F(WriteFaultTest, FullDiskOrClosedOutputFailsTheRun) {
    const std::string h1 = Header("45123.5123456789", "W1AW");
    const std::string h2 = Header("45124.2500000000", "W1AW");
    const std::string log = h1 + "\r\n!first\r\n" + h2 + "\r\n=second\r\n";
    WriteFile(folder_ / "log.txt", log);

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string outputFile;
        std::string told;
    } cases[] = {
        // Both records fit in the write block: the loss shows when the extract is closed,
        // after the last line.
        {"extract on a full disk",
         {"-s", "W1AW", "-o", "/dev/full", "log.txt"},
         "",
         ReportAtNoLine(61, "Disk full: /dev/full", kWhileFinishing)},
        {"standard output on a full disk",
         {"-s", "W1AW", "-o", "-", "log.txt"},
         "/dev/full",
         ReportAtNoLine(61, "Disk full: standard output", kWhileFinishing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildSetup setup;
        setup.outputFile = c.outputFile;
        const ChildOutcome outcome = Cli(c.arguments, setup);
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(outcome.err, c.told);
        EXPECT_EQ(ReadFile(folder_ / "log.txt"), log);
        EXPECT_EQ(Listing(folder_.path()), std::vector<std::string>{"log.txt"});
    }
}

// Splits the error report into its lines.
std::vector<std::string> ReportLines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = err.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(err.substr(from, end - from));
    }
    return lines;
}

// The report's "Line" lines name a record of the log, the one read when the write failed,
// and the place line names the line of the log that record ends on.
void ExpectLinesOfARecord(const std::vector<std::string>& report, const std::string& log,
                          bool shortened = false) {
    ASSERT_EQ(report.size(), 5u);
    const std::string header = report[2].substr(9);  // after "Line 1 = "
    std::string information = report[3].substr(9);
    EXPECT_EQ(report[2].substr(0, 9), "Line 1 = ");
    EXPECT_EQ(report[3].substr(0, 9), "Line 2 = ");
    EXPECT_FALSE(header.empty());
    if (shortened) information = information.substr(0, information.find("\xE2\x80\xA6 ("));
    const std::size_t at = log.find(header + "\r\n" + information);
    ASSERT_NE(at, std::string::npos) << "no record of the log in the report";
    std::size_t lineNumber = 2;  // the information line's
    for (std::size_t i = 0; i < at; ++i) lineNumber += log[i] == '\n' ? 1 : 0;
    EXPECT_EQ(report[4], "logpellmark-cli: log.txt:" + std::to_string(lineNumber) + ": " +
                             report[1]);
}

TEST_F(WriteFaultTest, DiskFillingUpDuringTheRunKeepsWhatReachedIt) {
    // Records whose lines are longer than a write block, so they go out on their own.
    std::string longLog;
    std::string longExtract;
    for (int i = 0; i < 8; ++i) {
        const std::string header = Header("45123.000000000" + std::to_string(i), "W1AW");
        const std::string information = "!" + std::string(300000, static_cast<char>('a' + i));
        longLog += header + "\r\n" + information + "\r\n";
        if (longExtract.empty()) longExtract = header.substr(0, 16) + "\xFEstart\r\n";
        longExtract += header + "\r\n" + information + "\r\n";
    }
    const struct {
        const char* name;
        std::string log;
        std::string search;
        std::string whole;  // the extract the run would write on a disk with room
        unsigned long room;
        bool shortened;  // the report shows only the start of the information line
    } cases[] = {
        {"short records", NumberedRecords::Log(0, 8192), NumberedRecords::kSearch,
         NumberedRecords::Extract(8192), 100000, false},
        // The report shows the start of such a line and its length.
        {"lines longer than a write block", longLog, "W1AW", longExtract, 1000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.whole.size(), 2 * c.room);
        WriteFile(folder_ / "log.txt", c.log);
        fs::remove(folder_ / "Select.txt");

        ChildSetup setup;
        setup.fileSizeLimit = c.room;  // the disk holds this much of the extract
        const ChildOutcome outcome = Cli({"-s", c.search, "log.txt"}, setup);

        EXPECT_EQ(outcome.exitStatus, 1);
        const std::vector<std::string> report = ReportLines(outcome.err);
        ASSERT_GE(report.size(), 2u) << outcome.err;
        EXPECT_EQ(report[0], "Error #  61 was generated by logpellmark");
        EXPECT_EQ(report[1], "Disk full: Select.txt");
        ExpectLinesOfARecord(report, c.log, c.shortened);
        EXPECT_EQ(ReadFile(folder_ / "Select.txt"), c.whole.substr(0, c.room));
        EXPECT_EQ(ReadFile(folder_ / "log.txt"), c.log);
    }
}

// "logpellmark-cli ... -o - | head": when the reader of standard output goes away the
// companion ends as cat and grep do, by SIGPIPE and without a word, even when its caller had
// that signal ignored. It used to report error 75.
TEST_F(CliFaultTest, ReaderOfStandardOutputGoingAwayEndsTheRunQuietly) {
    constexpr std::size_t kRecords = 8192;
    WriteFile(folder_ / "log.txt", NumberedRecords::Log(0, kRecords));
    const struct {
        const char* name;
        std::size_t taken;  // what the reader takes before it goes
        bool ignored;       // SIGPIPE ignored by the caller
    } cases[] = {
        {"reader takes some and goes", 65536, false},
        {"nobody reads at all", 0, false},
        {"reader goes, the caller ignoring SIGPIPE", 65536, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pipeEnds[2];
        ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        const fs::path received = folder_ / "received";
        const pid_t reader = fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) {
            close(pipeEnds[1]);
            const int file = open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            char buffer[4096];
            std::size_t taken = 0;
            while (taken < c.taken) {
                const ssize_t got =
                    read(pipeEnds[0], buffer, std::min(sizeof buffer, c.taken - taken));
                if (got <= 0) break;
                if (write(file, buffer, static_cast<std::size_t>(got)) != got) break;
                taken += static_cast<std::size_t>(got);
            }
            raise(SIGKILL);
        }
        close(pipeEnds[0]);
        ChildSetup setup;
        setup.outputFd = pipeEnds[1];
        setup.brokenPipeIgnored = c.ignored;
        const ChildOutcome outcome =
            Cli({"-s", NumberedRecords::kSearch, "-o", "-", "log.txt"}, setup);
        int readerStatus = 0;
        waitpid(reader, &readerStatus, 0);

        EXPECT_EQ(outcome.signal, SIGPIPE);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(ReadFile(received), NumberedRecords::Extract(kRecords).substr(0, c.taken));
        EXPECT_EQ(Listing(folder_.path()), (std::vector<std::string>{"log.txt", "received"}));
        fs::remove(received);
    }
}

}  // namespace
}  // namespace logpellmark::testing
