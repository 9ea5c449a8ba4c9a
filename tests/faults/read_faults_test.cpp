// Logs that change, break off or hold garbage while they are read, and logs with only CR or
// only LF line ends: the run neither crashes nor hangs, tells the user what happened, and the
// extract holds exactly the records it should.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>

#include "extract_run.h"
#include "failure.h"
#include "fault_fixture.h"
#include "log_mapping.h"
#include "station_patterns.h"

namespace logpellmark::testing {
namespace {

namespace fs = std::filesystem;
using Records = NumberedRecords;

// ---- The log changing under a run, driven from the yield hook ------------------------------

// The ways a log may be read: line by line, in the default chunks, and in chunks framed side
// by side on two threads: the log split in two halves, or in sixteen parts; and in chunks the
// run frames itself, as it comes to them. Where files are mapped, chunks are framed in windows
// of the mapped log too: in quarters or sixteenths on two threads, and in sixteenths by the
// run, which reads a log cut at its third yield through a window mapped before the cut.
struct Reading {
    const char* name;
    LogReading reading;
    bool readsCutWindow = false;
};
const Reading kReadings[] = {
    {"read line by line", {std::nullopt, LogReading::kDefaultChunkBytes, false}},
    {"read in the default chunks", {}},
    {"split in two halves on two threads", {2u, 2u << 20}},
    {"in 256 KiB chunks on two threads", {2u, 256u << 10}},
    {"in 256 KiB chunks framed by the run", {0u, 256u << 10}},
    {"mapped, in quarters on two threads", {2u, 1u << 20, true, true}},
    {"mapped, in 256 KiB chunks on two threads", {2u, 256u << 10, true, true}},
    {"mapped, in 256 KiB chunks framed by the run", {0u, 256u << 10, true, true}, true},
};

class ChangingLogTest : public ::testing::Test {
protected:
    fs::path logPath() const { return folder_ / "log.txt"; }

    // Runs over log.txt; `atYield` gets the number of each yield (from 1).
    ExtractResult Run(const LogReading& reading, const std::function<void(int)>& atYield) {
        ExtractRequest request;
        request.input.log = logPath();
        request.input.reading = reading;
        request.selection.patterns = SplitSearchString(Records::kSearch);
        request.output.place =
            ExtractNamedInFolder{[] { return std::string("Select"); }, folder_.path()};
        int yields = 0;
        request.hooks.yield = [&] { atYield(++yields); };
        return RunExtract(request);
    }

    TempFolder folder_;
};

TEST_F(ChangingLogTest, LogReplacedOrGrownWhileReadGivesTheRecordsThatWereThere) {
    constexpr std::size_t kRecords = 32768;  // 4 MiB, many reading blocks
    const std::string appended = Records::Log(kRecords, 1000);
    const std::string replacement = Records::Log(0, 10, "\n");
    const struct {
        const char* name;
        int atYield;
        std::function<void(const fs::path& log)> change;
        std::size_t recordsSeen;  // the extract is that of the log's first records
        std::string logAfter;
    } cases[] = {
        // The open log is the old file; the name now leads to the new one.
        {"replaced by another file", 3,
         [&](const fs::path& log) {
             WriteFile(log.parent_path() / "new.txt", replacement);
             fs::rename(log.parent_path() / "new.txt", log);
         },
         kRecords, replacement},
        {"grown while read, as UI-View appends to it", 3,
         [&](const fs::path& log) {
             std::ofstream(log, std::ios::binary | std::ios::app) << appended;
         },
         kRecords + 1000, Records::Log(0, kRecords) + appended},
    };
    for (const Reading& r : kReadings) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            WriteFile(logPath(), Records::Log(0, kRecords));
            const ExtractResult result = Run(r.reading, [&](int yield) {
                if (yield == c.atYield) c.change(logPath());
            });
            // A normal end, as at the end of any log.
            EXPECT_FALSE(result.stopped);
            EXPECT_EQ(ReadFile(folder_ / "Select.txt"), Records::Extract(c.recordsSeen));
            EXPECT_EQ(result.recordsCopied, (c.recordsSeen + 3) / 4);
            EXPECT_EQ(ReadFile(logPath()), c.logAfter);
        }
    }
}

// A log that ends in the middle of a CR LF, or of a record, as when UI-View is writing it:
// what it is appended meanwhile is read on as if it had been there, every line counted once.
TEST_F(ChangingLogTest, LogGrownFromHalfARecordIsReadOnWhole) {
    constexpr std::size_t kRecords = 32768;
    const std::string whole = Records::Log(0, kRecords + 1);
    for (const std::size_t cut : {kRecords * Records::kRecordSize - 1,   // before the last LF
                                  kRecords * Records::kRecordSize + 63,  // after the header's CR
                                  kRecords * Records::kRecordSize + 30}) {  // inside the header
        for (const Reading& r : kReadings) {
            SCOPED_TRACE(std::to_string(cut) + ", " + r.name);
            WriteFile(logPath(), whole.substr(0, cut));
            CurrentLines lines;
            ExtractRequest request;
            request.input.log = logPath();
            request.input.reading = r.reading;
            request.selection.patterns = SplitSearchString("*");
            request.output.place =
                ExtractNamedInFolder{[] { return std::string("Select"); }, folder_.path()};
            request.hooks.currentLines = &lines;
            int yields = 0;
            request.hooks.yield = [&] {
                if (++yields != 3) return;
                std::ofstream(logPath(), std::ios::binary | std::ios::app) << whole.substr(cut);
            };
            const ExtractResult result = RunExtract(request);
            EXPECT_EQ(result.recordsCopied, kRecords + 1);
            EXPECT_EQ(lines.lineNumber, 2 * (kRecords + 1));
        }
    }
}

// A log cut while it is read used to end the run normally, the last line read taken whole
// though the cut had split it (at a reading block's edge when cut behind the reader). Now the
// run fails with 62, naming what happened, and the extract holds whole records only.
TEST_F(ChangingLogTest, LogCutWhileReadFailsKeepingWholeRecords) {
    constexpr std::size_t kRecords = 32768;  // 4 MiB: sixteen reading blocks
    constexpr std::size_t kBlock = 256 * 1024;
    // Record 16384 (a wanted one) starts at 2 MiB, its information line 64 bytes later.
    constexpr std::uintmax_t kWanted = 16384 * Records::kRecordSize;
    const struct {
        const char* name;
        std::uintmax_t cutTo;
    } cases[] = {
        {"to nothing, behind the reader", 0},
        {"inside a line, behind the reader", 100},
        {"at a block edge, ahead of the reader", 8 * kBlock},
        {"mid-block inside a wanted information line, ahead of the reader", kWanted + 64 + 10},
        {"mid-block inside a header, ahead of the reader", kWanted + 20},
        {"inside a header of the first half", (1u << 20) + 20},
        {"inside an information line of the second half", (3u << 20) + 64 + 10},
    };
    for (const Reading& r : kReadings) for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + r.name);
        fs::remove(folder_ / "Select.txt");
        WriteFile(logPath(), Records::Log(0, kRecords));
        CurrentLines lines;
        ExtractRequest request;
        request.input.log = logPath();
        request.input.reading = r.reading;
        request.selection.patterns = SplitSearchString(Records::kSearch);
        request.output.place =
            ExtractNamedInFolder{[] { return std::string("Select"); }, folder_.path()};
        request.hooks.currentLines = &lines;
        int yields = 0;
        request.hooks.yield = [&] {
            if (++yields == 3) fs::resize_file(logPath(), c.cutTo);
        };
        const std::uint64_t goneBefore = MappedPagesFoundGone();
        try {
            RunExtract(request);
            ADD_FAILURE() << "the run ended normally";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 62);
            EXPECT_EQ(failure.description(), "Input past end of file: " + logPath().string() +
                                                 " became shorter while it was read");
        }
        // Cut at a page's edge, the log's pages past the cut are gone, and the chunk that
        // frames the lines at the cut read one of them: the run ended all the same. (A cut
        // inside a page is found by the log's size, before any page is missed.)
        if (r.readsCutWindow && c.cutTo % 4096 == 0 && LogMapping::Available()) {
            EXPECT_GT(MappedPagesFoundGone(), goneBefore);
        }
        // Whole records only, and none from past the cut unless read before it.
        const std::string extract = ReadFile(folder_ / "Select.txt");
        // The records up to the last one copied (every fourth is wanted), by the extract's size
        // past its start marker.
        const std::size_t markerSize = Records::Extract(1).size() - Records::kRecordSize;
        const std::size_t copied =
            extract.size() < markerSize
                ? 0
                : 4 * ((extract.size() - markerSize) / Records::kRecordSize);
        EXPECT_EQ(extract, Records::Extract(copied)) << "not a run of whole records";
        EXPECT_GE(copied, 1u);
        // The failure names the line after the last one read.
        EXPECT_EQ(lines.lineNumber % 2, 1u);
        EXPECT_GE(lines.lineNumber, 2 * copied - 1);
    }
}

// ---- Standard input closed early: the program writing the log dies --------------------------

class BrokenInputTest : public CliFaultTest {
protected:
    // Runs the companion on standard input fed by a process that writes `bytes` and then dies.
    ChildOutcome RunFedBy(const std::string& bytes) {
        int pipeEnds[2];
        EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            close(pipeEnds[0]);
            std::size_t written = 0;
            while (written < bytes.size()) {
                const ssize_t put =
                    write(pipeEnds[1], bytes.data() + written, bytes.size() - written);
                if (put <= 0) break;
                written += static_cast<std::size_t>(put);
            }
            raise(SIGKILL);
        }
        close(pipeEnds[1]);
        ChildSetup setup;
        setup.inputFd = pipeEnds[0];
        const ChildOutcome outcome = Cli({"-s", Records::kSearch, "-"}, setup);
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer did not die";
        return outcome;
    }
};

TEST_F(BrokenInputTest, LogEndsWhereItsWriterDied) {
    constexpr std::size_t kRecords = 2000;  // 250 KiB, more than a pipe holds at once
    const std::string whole = Records::Log(0, kRecords);
    const std::string header = Records::HeaderOf(kRecords);  // record 2000 is a wanted one
    const std::string information = Records::InformationOf(kRecords);
    const struct {
        const char* name;
        std::string sent;
        int exitStatus;
        std::string told;
        std::string extract;
    } cases[] = {
        {"after whole records", whole, 0, "Copied 500 records to Select.txt\n",
         Records::Extract(kRecords)},
        {"inside a header", whole + header.substr(0, 20), 1,
         Report(5, "Invalid procedure call or argument", header.substr(0, 20),
                Records::InformationOf(kRecords - 1), "(standard input):4001"),
         Records::Extract(kRecords)},
        // The cut line is the log's last line, and a last line counts as it stands.
        {"inside an information line", whole + header + "\r\n" + information.substr(0, 10), 0,
         "Copied 501 records to Select.txt\n",
         Records::Extract(kRecords) + header + "\r\n" + information.substr(0, 10) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder_ / "Select.txt");
        const ChildOutcome outcome = RunFedBy(c.sent);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        EXPECT_EQ(outcome.err, c.told);
        EXPECT_EQ(ReadFile(folder_ / "Select.txt"), c.extract);
    }
}

// ---- Binary garbage --------------------------------------------------------------------------

// `size` random bytes of every value, CR, LF and NUL included, in which no line begins with a
// digit, so that no line of it can be taken for a header.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    for (std::size_t i = 0; i < size; ++i) {
        const bool lineStart = i == 0 || bytes[i - 1] == '\r' || bytes[i - 1] == '\n';
        if (lineStart && bytes[i] >= '0' && bytes[i] <= '9') bytes[i] = 'x';
    }
    return bytes;
}

// Bytes of every value but CR and LF, to put inside a line.
std::string Binary(std::size_t size, unsigned seed) {
    std::string bytes = Garbage(size, seed);
    for (char& byte : bytes) {
        if (byte == '\r' || byte == '\n') byte = '\0';
    }
    return bytes;
}

// How the report shows a line: its first 200 bytes (fewer when byte 201 continues a UTF-8
// sequence: the cut goes before the sequence) with control bytes in caret notation, then "…"
// and its length.
std::string Shown(const std::string& line) {
    const auto continues = [&](std::size_t i) { return (line[i] & 0xC0) == 0x80; };
    std::size_t cut = std::min<std::size_t>(line.size(), 200);
    if (line.size() > 200 && continues(200)) {
        std::size_t lead = 199;
        while (lead > 197 && continues(lead)) --lead;
        if (!continues(lead)) cut = lead;
    }
    std::string shown;
    for (const char c : line.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? std::string{'^', static_cast<char>(byte ^ 0x40)}
                                              : std::string(1, c);
    }
    if (line.size() > 200) shown += "\xE2\x80\xA6 (" + std::to_string(line.size()) + " characters)";
    return shown;
}

// Lines in `bytes`, each ended by CR LF, LF or a lone CR.
std::size_t LineCount(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

TEST_F(CliFaultTest, BinaryGarbageIsReadAsBytesWithoutHarm) {
    const std::string garbage = Garbage(1 << 20, 1);
    // Records whose lines carry NUL, 0x1A, 0xFE and 0xFF, between stretches of garbage.
    std::string mixed;
    std::string extract;
    for (unsigned i = 0; i < 50; ++i) {
        const std::string header =
            Header("45123.00000000" + std::to_string(10 + i), "W1AW", Binary(40, 100 + i));
        const std::string information = "!" + Binary(200, 200 + i);
        mixed += Garbage(4000, 300 + i) + "\r\n" + header + "\r\n" + information + "\r\n";
        if (extract.empty()) extract = header.substr(0, 16) + "\xFEstart\r\n";
        extract += header + "\r\n" + information + "\r\n";
    }
    // Begins with a digit and has no ">", so it is a header without a station.
    std::string badLine = "7" + Binary(300, 9);
    std::replace(badLine.begin(), badLine.end(), '>', '?');
    const std::string lastInformation = "!" + Binary(200, 249);

    const struct {
        const char* name;
        std::string log;
        int exitStatus;
        std::string told;
        std::string extract;  // empty: no file
    } cases[] = {
        {"garbage alone", garbage, 0, "No UI-View record in this file; no file was written.\n", ""},
        {"records among garbage", mixed, 0, "Copied 50 records to log.txt\n", extract},
        // The report shows the start of each line and its length, control bytes made visible.
        {"a garbage line that begins with a digit", mixed + badLine + "\r\n" + garbage, 1,
         Report(5, "Invalid procedure call or argument", Shown(badLine), Shown(lastInformation),
                "garbage.bin:" + std::to_string(LineCount(mixed) + 1)),
         extract},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFile(folder / "garbage.bin", c.log);
        ChildSetup setup;
        setup.folder = folder.path();
        const ChildOutcome outcome = Cli({"-s", "*", "-n", "log", "garbage.bin"}, setup);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        EXPECT_EQ(outcome.err, c.told);
        EXPECT_EQ(ReadFile(folder / "garbage.bin"), c.log);
        EXPECT_EQ(fs::exists(folder / "log.txt"), !c.extract.empty());
        if (!c.extract.empty()) {
            EXPECT_EQ(ReadFile(folder / "log.txt"), c.extract);
        }
    }
}

// ---- Only CR or only LF ----------------------------------------------------------------------

TEST_F(CliFaultTest, LogsWithOnlyCrOrOnlyLfGiveTheSameExtract) {
    constexpr std::size_t kRecords = 8192;  // 1 MiB: line ends fall across reading blocks
    for (const std::string ending : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(ending == "\r" ? "CR" : ending == "\n" ? "LF" : "CR LF");
        // Blank lines between some records, and a last line without an ending.
        std::string log;
        for (std::size_t i = 0; i < kRecords; ++i) {
            if (i % 7 == 0) log += ending;
            log += Records::Log(i, 1, ending);
        }
        log += "trailing noise";
        WriteFile(folder_ / "log.txt", log);
        fs::remove(folder_ / "Select.txt");
        const ChildOutcome outcome = Cli({"-s", Records::kSearch, "log.txt"});
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.err, "Copied 2048 records to Select.txt\n");
        EXPECT_EQ(ReadFile(folder_ / "Select.txt"), Records::Extract(kRecords));
    }
}

}  // namespace
}  // namespace logpellmark::testing
