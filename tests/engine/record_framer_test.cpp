// The record framer alone: which records it hands over, where it yields and stops, and the
// lines and line numbers it leaves for a report, whether the failure is its own or the caller's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"
#include "file_names.h"
#include "record_framer.h"
#include "report_kinds.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::Header;
using testing::WriteFile;

const std::string kA = Header("45123.1000000000", "W1AW-9*");
const std::string kB = Header("45123.2000000000", "DL1ABC");

// A log in a file of its own, open for reading, and what the framer told along the way.
class RecordFramerTest : public ::testing::Test {
protected:
    ~RecordFramerTest() override {
        if (log_ != nullptr) std::fclose(log_);
    }

    // Opens `bytes` as the log; `stopAt` (from 1) answers a stop at that yield.
    RecordFramer Framer(const std::string& bytes, int stopAt = 0,
                        const ReportKinds& kinds = ReportKinds::Default(),
                        const ReportKinds& noticed = ReportKinds::None(),
                        const StationMatcher* wanted = nullptr) {
        WriteFile(folder_ / "log.txt", bytes);
        log_ = OpenFile(folder_ / "log.txt", "rb");
        EXPECT_NE(log_, nullptr);
        return RecordFramer(
            log_, "log.txt", &lines_,
            [this, stopAt](std::uint64_t bytesRead) {
                yieldedAt_.push_back(bytesRead);
                return static_cast<int>(yieldedAt_.size()) == stopAt;
            },
            kinds, noticed, wanted);
    }

    // Each record handed over as "station|information".
    static std::vector<std::string> All(RecordFramer& framer) {
        std::vector<std::string> records;
        FramedRecord record;
        while (framer.Next(record)) {
            records.push_back(std::string(record.station) + "|" + std::string(record.information));
            EXPECT_EQ(record.header.substr(0, 16), record.header == kA ? "45123.1000000000"
                                                                       : "45123.2000000000");
        }
        return records;
    }

    testing::TempFolder folder_;
    std::FILE* log_ = nullptr;
    CurrentLines lines_;
    std::vector<std::uint64_t> yieldedAt_;
};

TEST_F(RecordFramerTest, HandsOverConsideredRecordsYieldingBeforeTheLineAfterEach) {
    // Noise, a status report, a record, a header as information (both dropped), a record, and
    // a header that ends the log.
    const std::string log = "noise\r\n" + kA + "\r\n>status\r\n" + kA + "\n!one\n" + kB + "\r" +
                            kA + "\r\n" + kA + "\r\n=two\r\n" + kB + "\r\n";
    RecordFramer framer = Framer(log);
    EXPECT_EQ(All(framer), (std::vector<std::string>{"W1AW-9|!one", "W1AW-9|=two"}));
    EXPECT_FALSE(framer.Stopped());
    // Before the first line, before the header after "!one", before the header after "=two".
    const std::size_t afterOne = log.find("!one\n") + 5;
    const std::size_t afterTwo = log.find("=two\r\n") + 6;
    EXPECT_EQ(yieldedAt_, (std::vector<std::uint64_t>{0, afterOne, afterTwo}));
    EXPECT_EQ(framer.BytesFramed(), log.size());
    EXPECT_EQ(framer.BytesRead(), log.size());
    EXPECT_EQ(lines_.header, kB);
    EXPECT_EQ(lines_.information, "=two");
    EXPECT_EQ(lines_.lineNumber, 10u);
}

// Records of a noticed kind are handed over marked as not considered, with no yield after
// them; one longer than a block, which a line of no use would be skipped unread, too.
TEST_F(RecordFramerTest, NoticedKindsAreHandedOverUnconsidered) {
    const std::string longLine = "@" + std::string(LineReader::kDefaultBlockSize + 1000, 'x');
    const std::string log = kA + "\r\n/short\r\n" + kB + "\r\n" + longLine + "\r\n" + kA +
                            "\r\n>status\r\n" + kB + "\r\n!one\r\n";
    RecordFramer framer = Framer(log, 0, ReportKinds::Default(), *ReportKinds::OfText("/@"));
    std::vector<std::pair<std::string, bool>> handed;
    FramedRecord record;
    while (framer.Next(record)) {
        handed.emplace_back(std::string(record.station) + "|" +
                                std::string(record.information.substr(0, 6)),
                            record.considered);
    }
    EXPECT_EQ(handed, (std::vector<std::pair<std::string, bool>>{
                          {"W1AW-9|/short", false}, {"DL1ABC|@xxxxx", false}, {"DL1ABC|!one", true}}));
    EXPECT_EQ(yieldedAt_, (std::vector<std::uint64_t>{0}));
}

// Records of stations the patterns surely do not match are passed over, considered or only
// noticed, yet each considered one is still followed by its yield, as when it was handed over.
TEST_F(RecordFramerTest, StationsSurelyUnwantedArePassedOverWithTheirYields) {
    const std::string log = kA + "\r\n!one\r\n" + kB + "\r\n/two\r\n" + kB + "\r\n!three\r\n" +
                            kA + "\r\n@four\r\n";
    const StationMatcher dlOnly(PatternList{"DL*"});
    RecordFramer framer =
        Framer(log, 0, ReportKinds::Default(), *ReportKinds::OfText("/@"), &dlOnly);
    std::vector<std::pair<std::string, bool>> handed;
    FramedRecord record;
    while (framer.Next(record)) {
        handed.emplace_back(std::string(record.station) + "|" + std::string(record.information),
                            record.considered);
    }
    EXPECT_EQ(handed, (std::vector<std::pair<std::string, bool>>{{"DL1ABC|/two", false},
                                                                  {"DL1ABC|!three", true}}));
    // Before the first line, after "!one" (passed over) and after "!three".
    const std::size_t afterOne = log.find("!one\r\n") + 6;
    const std::size_t afterThree = log.find("!three\r\n") + 8;
    EXPECT_EQ(yieldedAt_, (std::vector<std::uint64_t>{0, afterOne, afterThree}));
    EXPECT_EQ(framer.RecordsFound(), 4u);
    EXPECT_EQ(lines_.information, "@four");
}

TEST_F(RecordFramerTest, AStopAtAYieldEndsBeforeTheLineAboutToBeRead) {
    const std::string log = kA + "\r\n!one\r\n" + kB + "\r\n!two\r\n";
    RecordFramer framer = Framer(log, 2);
    FramedRecord record;
    ASSERT_TRUE(framer.Next(record));
    EXPECT_FALSE(framer.Next(record));
    EXPECT_TRUE(framer.Stopped());
    EXPECT_EQ(framer.BytesFramed(), log.find(kB));
    EXPECT_EQ(lines_.header, kA);
    EXPECT_EQ(lines_.information, "!one");
    EXPECT_EQ(lines_.lineNumber, 2u);
}

// The caller's failure on a record (a write, say) is at the record's information line; the
// framer's own at the line it was reading.
TEST_F(RecordFramerTest, AFailureLeavesTheLinesAndTheLineItHappenedAt) {
    const std::string log = "noise\r\n" + kA + "\r\n!one\r\n" + kB + "\r\n!two\r\n4 short\r\n";
    {
        RecordFramer framer = Framer(log);
        FramedRecord record;
        ASSERT_TRUE(framer.Next(record));
        ASSERT_TRUE(framer.Next(record));
        framer.LeaveLinesAtFailure(false);
        EXPECT_EQ(lines_.header, kB);
        EXPECT_EQ(lines_.information, "!two");
        EXPECT_EQ(lines_.lineNumber, 5u);
        std::fclose(log_);
        log_ = nullptr;
    }
    lines_ = {};
    RecordFramer framer = Framer(log);
    FramedRecord record;
    try {
        while (framer.Next(record)) {
        }
        ADD_FAILURE() << "the malformed header did not fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 5);
        framer.LeaveLinesAtFailure(false);
    }
    EXPECT_EQ(lines_.header, "4 short");
    EXPECT_EQ(lines_.information, "!two");
    EXPECT_EQ(lines_.lineNumber, 6u);
}

}  // namespace
}  // namespace logpellmark
