// The chunked framer against the record framer: on logs full of what makes framing hard
// (headers read as information lines, START lines, line ends of every kind split across
// chunks, malformed headers, long lines, a last line without an ending), every way of
// chunking and threading a log gives the same extract, result, yields and lines for a report
// as reading it line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "extract_run.h"
#include "failure.h"
#include "station_patterns.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A log of `pieces` pieces drawn by `random`: records of wanted and unwanted stations and of
// every kind, headers without an information line, noise, START lines and ISO headers, with
// CR LF, LF or CR line ends; with `malformed`, now and then a header without a route, and
// information lines that begin with a digit; with `longLines`, now and then a line longer than
// a chunk frames.
std::string MakeLog(std::mt19937& random, int pieces, bool malformed, bool longLines) {
    static const char* const kStations[] = {"W1AW", "W1AW-9*", "DL1ABC", "G4XYZ", "K1X-9",
                                            "DB0ABC"};
    static const char* const kReports[] = {"!5130.00N/00700.00E-", "=5130.00N/00700.00E>",
                                           "/123456h5130.00N/00700.00E>", "@x", ">status",
                                           ":DL1ABC   :hi", "`abc", "'def", "_10090556c220",
                                           "$GPRMC", "", "T#001"};
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    const auto pick = [&](auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    const auto stamp = [&] {
        return "45123." + std::to_string(1000000000 + random() % 899999999) + "0";
    };
    std::string log;
    for (int i = 0; i < pieces; ++i) {
        const int kind = static_cast<int>(random() % 100);
        if (kind < 55) {
            log += Header(stamp(), pick(kStations)) + pick(kEnds) + pick(kReports) + pick(kEnds);
        } else if (kind < 65) {
            log += Header(stamp(), pick(kStations)) + pick(kEnds);  // read on as information
        } else if (kind < 75) {
            log += std::string(random() % 2 ? "# noise" : "") + pick(kEnds);
        } else if (kind < 80) {
            log += stamp() + " ***** UI-View32 log START *****" + pick(kEnds);
        } else if (kind < 88) {
            log += "2009-01-02 12:34:56 12:34:56R " + std::string(pick(kStations)) +
                   ">APRS,WIDE2-2:" + pick(kEnds) + pick(kReports) + pick(kEnds);
        } else if (kind < 90 && malformed) {
            log += "4 short" + std::string(pick(kEnds));
        } else if (kind < 91 && longLines) {
            const std::string head = random() % 2 ? "x" : "!";
            log += head + std::string(70 * 1024 + random() % 4096, 'x') + pick(kEnds);
        } else if (malformed) {
            // An information line that begins with a digit, as a header would: read as a header
            // where a header without its information line came before, and malformed there.
            log += Header(stamp(), pick(kStations)) + pick(kEnds) +
                   std::to_string(random() % 10) + "0 digits" + pick(kEnds);
        } else {
            log += Header(stamp(), pick(kStations)) + pick(kEnds) + pick(kReports) + pick(kEnds);
        }
    }
    if (random() % 3 == 0 && !log.empty()) {
        // No ending after the last line, or half a CR LF.
        while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
        if (random() % 2 == 0) log += '\r';
    }
    return log;
}

// What a run shows of itself.
struct Seen {
    std::optional<int> failure;
    std::string description;
    std::optional<std::string> extract;
    std::uint64_t copied = 0, read = 0, leftOut = 0;
    bool stopped = false, utf16 = false;
    std::vector<std::uint64_t> yields;
    CurrentLines lines;

    bool operator==(const Seen& other) const {
        return failure == other.failure && description == other.description &&
               extract == other.extract && copied == other.copied && read == other.read &&
               leftOut == other.leftOut && stopped == other.stopped && utf16 == other.utf16 &&
               yields == other.yields && lines.header == other.lines.header &&
               lines.information == other.lines.information &&
               lines.headerLength == other.lines.headerLength &&
               lines.informationLength == other.lines.informationLength &&
               lines.lineNumber == other.lines.lineNumber && lines.step == other.lines.step;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << "failure " << seen.failure.value_or(0) << " " << seen.description << ", copied "
        << seen.copied << ", read " << seen.read << ", left out " << seen.leftOut
        << (seen.stopped ? ", stopped" : "") << ", " << seen.yields.size() << " yields";
    if (!seen.yields.empty()) out << " (last at " << seen.yields.back() << ")";
    out << ", line " << seen.lines.lineNumber << " [" << seen.lines.header << "] ("
        << seen.lines.headerLength << ") [" << seen.lines.information << "] ("
        << seen.lines.informationLength << "), extract "
        << (seen.extract ? std::to_string(seen.extract->size()) + " bytes" : "none");
    return out;
}

class ChunkedFramerTest : public ::testing::Test {
protected:
    // Runs over log.txt with `reading`, asking to stop at yield `stopAt` (from 1; 0: never) of
    // those the hooks are called at, one in every `yieldEvery`.
    Seen Run(const LogReading& reading, std::uint64_t stopAt, bool positions,
             std::uint32_t yieldEvery = 1) {
        std::filesystem::remove(folder_ / "Select.txt");
        Seen seen;
        ExtractRequest request;
        request.input.log = folder_ / "log.txt";
        request.input.reading = reading;
        request.selection.patterns = SplitSearchString("W1AW*,*-9,G4XYZ");
        if (positions) request.selection.kinds = ReportKinds::Positions();
        request.output.place =
            ExtractNamedInFolder{[] { return std::string("Select"); }, folder_.path()};
        ExtractProgress progress;
        request.hooks.progress = &progress;
        request.hooks.currentLines = &seen.lines;
        request.hooks.yieldEvery = yieldEvery;
        request.hooks.yield = [&] { seen.yields.push_back(progress.bytesRead); };
        if (stopAt != 0) {
            request.hooks.stopRequested = [&] { return seen.yields.size() >= stopAt; };
        }
        try {
            const ExtractResult result = RunExtract(request);
            seen.copied = result.recordsCopied;
            seen.read = result.recordsRead;
            seen.leftOut = result.timestampedLeftOut;
            seen.stopped = result.stopped;
            seen.utf16 = result.utf16Text;
        } catch (const Failure& failure) {
            seen.failure = failure.number();
            seen.description = failure.description();
        }
        if (std::filesystem::exists(folder_ / "Select.txt")) {
            seen.extract = ReadFile(folder_ / "Select.txt");
        }
        return seen;
    }

    TempFolder folder_;
};

TEST_F(ChunkedFramerTest, EveryChunkingGivesWhatReadingLineByLineGives) {
    const struct {
        const char* name;
        LogReading reading;
    } readings[] = {
        {"chunks of 16 bytes framed by the run", {0u, 16}},
        {"chunks of 100 bytes framed by the run", {0u, 100}},
        {"chunks of 64 bytes on two threads", {2u, 64}},
        {"chunks of 997 bytes on three threads", {3u, 997}},
        {"chunks of 4 KiB on one thread", {1u, 4096}},
        {"the default", {}},
        // Framed in windows of the mapped log, the bytes past a chunk's are the log's own.
        {"mapped, chunks of 16 bytes framed by the run", {0u, 16, true, true}},
        {"mapped, chunks of 64 bytes on two threads", {2u, 64, true, true}},
        {"mapped, chunks of 997 bytes on three threads", {3u, 997, true, true}},
    };
    LogReading lineByLine;
    lineByLine.chunked = false;
    for (unsigned seed = 0; seed < 48; ++seed) {
        std::mt19937 random(seed);
        const bool longLines = seed % 8 == 7;
        const std::string log = MakeLog(random, seed % 4 == 0 ? 30 : 220, seed % 3 == 1, longLines);
        WriteFile(folder_ / "log.txt", log);
        const bool positions = seed % 2 == 1;
        const Seen whole = Run(lineByLine, 0, positions);
        // A stop somewhere in the run, and one at its very first yield.
        const std::uint64_t stopAt = whole.yields.empty() ? 1 : 1 + random() % whole.yields.size();
        const Seen stopped = Run(lineByLine, stopAt, positions);
        const Seen first = Run(lineByLine, 1, positions);
        for (const auto& r : readings) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << r.name << ", a log of "
                                            << log.size() << " bytes");
            EXPECT_EQ(Run(r.reading, 0, positions), whole);
            EXPECT_EQ(Run(r.reading, stopAt, positions), stopped) << "stopped at yield " << stopAt;
            EXPECT_EQ(Run(r.reading, 1, positions), first);
        }
    }
}

// Logs at the edges of what a chunk holds: empty, a lone line end, one record without its
// last ending, a header that ends the log, a half CR LF at the end.
TEST_F(ChunkedFramerTest, TinyLogsAndTheirEndsAreFramedAlike) {
    const std::string h = Header("45123.5000000000", "W1AW");
    const std::vector<std::string> logs = {
        "", "\r\n", "\n", "\r", h, h + "\r\n", h + "\r\n!x", h + "\r\n!x\r", h + "\r\n!x\r\n",
        h + "\r\n!x\r\n" + h, h + "\r\n!x\r\n" + h + "\r", "4 short", "4 short\r\n",
        h + "\r\n!x\r\n4 short", "!x\r\n" + h + "\r\n=y\r\n",
    };
    LogReading lineByLine;
    lineByLine.chunked = false;
    for (const std::string& log : logs) {
        WriteFile(folder_ / "log.txt", log);
        const Seen whole = Run(lineByLine, 0, false);
        for (const std::size_t chunk : {16u, 17u, 64u, 4096u}) {
            for (const unsigned threads : {0u, 2u}) {
                SCOPED_TRACE(::testing::Message() << "log \"" << log << "\", chunks of " << chunk
                                                << ", " << threads << " threads");
                EXPECT_EQ(Run({threads, chunk}, 0, false), whole);
                EXPECT_EQ(Run({threads, chunk}, 1, false), Run(lineByLine, 1, false));
            }
        }
    }
}

// With a stride the hooks are called at a log's first yield, at one in every so many after it,
// and at the first after each MiB read since the last call; a stop asked for at one of them
// leaves the run where a stop at that yield leaves it without a stride.
TEST_F(ChunkedFramerTest, TheHooksAreCalledAtTheYieldsTheStridePicks) {
    const auto picked = [](const std::vector<std::uint64_t>& all, std::uint32_t every) {
        std::vector<std::uint64_t> calls;
        std::size_t passed = 0;
        for (const std::uint64_t place : all) {
            if (calls.empty() || passed + 1 >= every || place - calls.back() >= (1u << 20)) {
                calls.push_back(place);
                passed = 0;
            } else {
                ++passed;
            }
        }
        return calls;
    };
    LogReading lineByLine;
    lineByLine.chunked = false;
    const LogReading readings[] = {lineByLine, {0u, 4096}, {3u, 997}, {}};
    const struct {
        const char* name;
        int pieces;
        std::uint32_t every;
    } cases[] = {
        {"every seventh", 3000, 7},
        {"once a MiB", 60000, 1000000},
    };
    for (const auto& c : cases) {
        std::mt19937 random(7);
        WriteFile(folder_ / "log.txt", MakeLog(random, c.pieces, false, false));
        const Seen all = Run(lineByLine, 0, false);
        const std::vector<std::uint64_t> calls = picked(all.yields, c.every);
        ASSERT_GE(calls.size(), 3u) << c.name;
        // The yield of the stop: the middle call, the how-manieth of all yields it is.
        const std::uint64_t stopCall = calls.size() / 2 + 1;
        const auto stopYield = static_cast<std::uint64_t>(
            std::find(all.yields.begin(), all.yields.end(), calls[stopCall - 1]) -
            all.yields.begin() + 1);
        Seen stoppedThere = Run(lineByLine, stopYield, false);
        stoppedThere.yields = picked(stoppedThere.yields, c.every);
        for (const LogReading& reading : readings) {
            SCOPED_TRACE(::testing::Message() << c.name << ", chunks of " << reading.chunkBytes
                                              << (reading.chunked ? "" : ", line by line"));
            Seen strided = Run(reading, 0, false, c.every);
            EXPECT_EQ(strided.yields, calls);
            strided.yields = all.yields;
            EXPECT_EQ(strided, all);
            EXPECT_EQ(Run(reading, stopCall, false, c.every), stoppedThere);
        }
    }
}

}  // namespace
}  // namespace logpellmark
