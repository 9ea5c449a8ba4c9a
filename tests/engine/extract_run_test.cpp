// The extract run end to end on small logs: selection, framing, the start day, the yield hook,
// file creation and replacement, and every failure with what stays in the extract after it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include "extract_run.h"
#include "failure.h"
#include "file_names.h"
#include "record_formats.h"
#include "test_files.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace logpellmark {
namespace {

using testing::Header;
using testing::ReadFile;
using testing::WriteFile;

const std::string kMarkerTail = "\xFEstart\r\n";

std::string Lines(std::initializer_list<std::string> lines, const std::string& ending = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + ending;
    return text;
}

class ExtractRunTest : public ::testing::Test {
protected:
    std::filesystem::path logPath() const { return folder_ / "log.txt"; }
    std::filesystem::path extractPath() const { return folder_ / "Select.txt"; }

    ExtractRequest Request(const std::string& search) {
        ExtractRequest request;
        request.input.log = logPath();
        request.selection.patterns = SplitSearchString(search);
        request.output.place = ExtractNamedInFolder{[this] {
                                                        ++nameQueries_;
                                                        return name_;
                                                    },
                                                    folder_.path()};
        request.hooks.currentLines = &lines_;
        request.hooks.yield = [this] { ++yields_; };
        return request;
    }

    ExtractResult Run(const ExtractRequest& request) { return RunExtract(request); }

    // Runs and expects a failure; gives its number.
    int RunFailing(const ExtractRequest& request) {
        try {
            Run(request);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.source(), "logpellmark");
            return failure.number();
        }
        ADD_FAILURE() << "the run did not fail";
        return 0;
    }

    testing::TempFolder folder_;
    CurrentLines lines_;
    std::string name_ = "Select";
    int nameQueries_ = 0;
    int yields_ = 0;
};

TEST_F(ExtractRunTest, CopiesWantedRecordsUnchangedAfterAStartMarker) {
    const std::string h1 = Header("45123.5123456789", "DL1ABC-9*");
    const std::string h2 = Header("45123.6000000000", "G4XYZ");
    const std::string h3 = Header("45124.1000000000", "DL1ABC");
    const std::string h4 = Header("45125.0000000000", "DL1XYZ", "APRS,WIDE1-1:");
    // Mixed line endings in, CR LF out; a high byte in an information line is kept.
    WriteFile(logPath(), h1 + "\r\n!5130.00N/00700.00E-\xE4\r\n" + h2 + "\n=5130.00N\n" + h3 +
                             "\r>status only\r" + h4 + "\r\n`mic-e data");
    const ExtractResult result = Run(Request("DL1*"));
    EXPECT_EQ(ReadFile(extractPath()),
              "45123.5123456789" + kMarkerTail +
                  Lines({h1, "!5130.00N/00700.00E-\xE4", h4, "`mic-e data"}));
    EXPECT_EQ(result.recordsCopied, 2u);
    EXPECT_EQ(result.extractPath, extractPath());
    EXPECT_FALSE(result.stopped);
}

// A writer of another format gets the chosen records in log order, decoded, and is finished
// once after the last of several logs; the records of each log stay within it.
// A 1 MB log of another day lay beside the log as Dec08.txt and was replaced by a 6 KB extract
// without a word: a file the format did not write is replaced only when the caller says yes.
TEST_F(ExtractRunTest, AFileTheFormatDidNotWriteIsReplacedOnlyWhenTheCallerSaysYes) {
    const std::string h = Header("45123.5000000000", "W1AW");
    const std::string log = Lines({h, "!5130.00N/00700.00E-"});
    WriteFile(logPath(), log);
    // A file of each format as the run writes it.
    const auto written = [&](OutputFormat format) {
        const auto writer = MakeRecordWriter(format, {});
        ExtractRequest request = Request("W1AW");
        request.output.place = folder_ / "written";
        request.output.recordWriter = writer.get();
        Run(request);
        return ReadFile(folder_ / "written");
    };
    const std::string otherGpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Other\">";
    const struct {
        const char* name;
        OutputFormat format;
        std::string before;
        bool asked;
    } cases[] = {
        {"an earlier extract", OutputFormat::UiView, written(OutputFormat::UiView), false},
        {"another day's log", OutputFormat::UiView, log, true},
        {"an empty file", OutputFormat::UiView, "", true},
        {"the marker one byte late", OutputFormat::UiView, " 45123.5000000000\xFEstart\r\n", true},
        {"a stamp with a line end", OutputFormat::UiView, "45123.50\r\n000000\xFEstart\r\n", true},
        {"an earlier GPX", OutputFormat::Gpx, written(OutputFormat::Gpx), false},
        {"another program's GPX", OutputFormat::Gpx, otherGpx, true},
        {"an extract where a GPX goes", OutputFormat::Gpx, written(OutputFormat::UiView), true},
        {"an earlier KML", OutputFormat::Kml, written(OutputFormat::Kml), false},
        {"a GPX where a KML goes", OutputFormat::Kml, written(OutputFormat::Gpx), true},
        {"an earlier CSV", OutputFormat::Csv, written(OutputFormat::Csv), false},
        {"a table of other columns", OutputFormat::Csv, "time,station\r\n1,2\r\n", true},
        {"a TNC2 file, which cannot be told", OutputFormat::Tnc2, written(OutputFormat::Tnc2),
         true},
    };
    for (const auto& row : cases) {
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (answer ? ", yes" : ", no"));
            const std::string name = std::string("Dec08") + std::string(ExtensionOf(row.format));
            WriteFile(folder_ / name, row.before);
            const auto writer = MakeRecordWriter(row.format, {});
            ExtractRequest request = Request("W1AW");
            request.input.furtherLogs = {logPath()};
            request.output.recordWriter = writer.get();
            std::vector<std::filesystem::path> asked;
            auto place = std::get<ExtractNamedInFolder>(request.output.place);
            place.name = [] { return std::string("Dec08"); };
            place.extension = ExtensionOf(row.format);
            place.replaceOther = [&](const std::filesystem::path& path) {
                asked.push_back(path);
                EXPECT_EQ(ReadFile(folder_ / name), row.before) << "asked before any change";
                return answer;
            };
            request.output.place = place;
            const ExtractResult result = Run(request);

            ASSERT_EQ(asked.size(), row.asked ? 1u : 0u);
            if (row.asked) {
                EXPECT_EQ(asked[0], folder_ / name);
            }
            const bool kept = row.asked && !answer;
            EXPECT_EQ(result.replaceDeclined, kept);
            EXPECT_EQ(result.extractPath, folder_ / name);
            if (kept) {
                EXPECT_EQ(ReadFile(folder_ / name), row.before);
                EXPECT_EQ(result.recordsCopied, 0u);
                EXPECT_EQ(lines_.log, logPath()) << "the further log is not read";
            } else {
                EXPECT_EQ(result.recordsCopied, 2u);
                EXPECT_NE(ReadFile(folder_ / name), row.before);
            }
        }
    }
}

// "No match" hid a wrong file: the run counts the records it read, whatever their reports, and
// tells a file that begins as UTF-16 text does.
TEST_F(ExtractRunTest, CountsTheRecordsReadAndTellsUtf16Text) {
    const std::string log = Lines({Header("45123.5000000000", "W1AW"), "!x",
                                   Header("45123.6000000000", "K1ABC"), ">status", "noise"});
    const auto utf16 = [](std::string_view text, bool bigEndian) {
        std::string wide;
        for (const char c : text) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return wide;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t records;
        bool utf16;
    } cases[] = {
        {"a log without the station", log, 2, false},
        {"an empty file", "", 0, false},
        {"a picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 0, false},
        {"a Word file", "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0word/document.xml", 0, false},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16(log, false), 0, true},
        {"UTF-16 big-endian with its mark", "\xFE\xFF" + utf16(log, true), 0, true},
        {"UTF-16 without a mark", utf16("UI-View log\r\n" + log, false), 0, true},
        {"a short line of text", "abc\r\n", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(logPath(), c.bytes);
        const ExtractResult result = Run(Request("G4XYZ"));
        EXPECT_EQ(result.recordsCopied, 0u);
        EXPECT_EQ(result.recordsRead, c.records);
        EXPECT_EQ(result.utf16Text, c.utf16);
    }
    // Over several logs the records add up.
    WriteFile(logPath(), log);
    WriteFile(folder_ / "second.txt", log);
    ExtractRequest request = Request("G4XYZ");
    request.input.furtherLogs = {folder_ / "second.txt"};
    EXPECT_EQ(Run(request).recordsRead, 4u);
}

TEST_F(ExtractRunTest, HandsChosenRecordsToAWriterAcrossSeveralLogs) {
    struct Writer : RecordWriter {
        bool NeedsPositions() const override { return true; }
        void Add(const ChosenRecord& record, ExtractWriter& out) override {
            seen += std::string(record.station) + " " +
                    std::string(record.information.substr(0, 1)) + " " +
                    (record.report == nullptr ? "?"
                     : record.report->kind == AprsReport::Kind::Position ? "position"
                                                                          : "none") +
                    "\n";
            out.Write(record.station);
            out.Write(";");
        }
        void Finish(ExtractWriter& out) override {
            ++finished;
            out.Write("end");
        }
        std::string seen;
        int finished = 0;
    };
    const std::string h1 = Header("45123.5000000000", "DL1ABC-9*");
    const std::string h2 = Header("45124.5000000000", "DL1ABC");
    const std::string h3 = Header("45125.5000000000", "DL1XYZ");
    WriteFile(logPath(), Lines({h1, "!4903.50N/07201.75W-", h2}));
    WriteFile(folder_ / "second.txt", Lines({"!4903.50N/07201.75W-", h3, "$GPRMC,bad"}));
    ExtractRequest request = Request("DL1*");
    request.input.furtherLogs = {folder_ / "second.txt"};
    Writer writer;
    request.output.recordWriter = &writer;
    std::vector<std::string> told;
    request.hooks.recordChosen = [&](const ChosenRecord& record) {
        told.emplace_back(record.station);
        EXPECT_NE(record.report, nullptr);
    };
    const ExtractResult result = Run(request);
    // h2 ends the first log: the first line of the second log is not its report.
    EXPECT_EQ(writer.seen, "DL1ABC-9 ! position\nDL1XYZ $ none\n");
    EXPECT_EQ(writer.finished, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"DL1ABC-9", "DL1XYZ"}));
    EXPECT_EQ(ReadFile(extractPath()), "DL1ABC-9;DL1XYZ;end");
    EXPECT_EQ(result.recordsCopied, 2u);
    EXPECT_EQ(result.positions, 1u);
    EXPECT_EQ(result.undecodable, 1u);
    EXPECT_EQ(lines_.log, folder_ / "second.txt");
    EXPECT_EQ(lines_.lineNumber, 3u);

    // Nothing chosen: no file, and the writer is not finished.
    writer = Writer();
    std::filesystem::remove(extractPath());
    request.selection.patterns = SplitSearchString("NOBODY");
    Run(request);
    EXPECT_EQ(writer.finished, 0);
    EXPECT_FALSE(std::filesystem::exists(extractPath()));
}

TEST_F(ExtractRunTest, ExclusionsAndTheEndDayLeaveRecordsOut) {
    const std::string h1 = Header("45123.5000000000", "DL1ABC-9");
    const std::string h2 = Header("45124.9999999999", "DL1ABC");
    const std::string h3 = Header("45125.0000000000", "DL1XYZ");
    WriteFile(logPath(), Lines({h1, "!a", h2, "!b", h3, "!c"}));
    const struct {
        const char* name;
        const char* exclusions;
        std::optional<long> endDay;
        std::string extract;
    } cases[] = {
        {"excluded by name", "DL1ABC", std::nullopt,
         "45123.5000000000" + kMarkerTail + Lines({h1, "!a", h3, "!c"})},
        {"excluded by wildcard", "*-9,DL1X*", std::nullopt,
         "45124.9999999999" + kMarkerTail + Lines({h2, "!b"})},
        // The end day is kept whole, to its last moment.
        {"end day", "", 45124, "45123.5000000000" + kMarkerTail + Lines({h1, "!a", h2, "!b"})},
        {"both", "*-9", 45124, "45124.9999999999" + kMarkerTail + Lines({h2, "!b"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(extractPath());
        ExtractRequest request = Request("DL1*");
        if (*c.exclusions != '\0') request.selection.exclusions = SplitSearchString(c.exclusions);
        request.selection.endDay = c.endDay;
        Run(request);
        EXPECT_EQ(ReadFile(extractPath()), c.extract);
    }
}

TEST_F(ExtractRunTest, FramesRecordsAsTheLogFormatSays) {
    const std::string a = Header("45123.1000000000", "W1AW");
    const std::string b = Header("45123.2000000000", "W1AW");
    const struct {
        const char* name;
        std::string log;
        std::string copied;  // the records expected after the marker
        int yields;  // one before the first search, one after each tested record but the last
    } cases[] = {
        {"a header with START is skipped", Lines({Header("45123.1", "W1AW", "START"), "!x", b, "!y"}),
         Lines({b, "!y"}), 1},
        {"lower-case start is a header", Lines({Header("45123.1", "W1AW", "start"), "!x"}),
         Lines({Header("45123.1", "W1AW", "start"), "!x"}), 1},
        {"noise before a header", Lines({"", "UI-View32 log", "  indented", a, "=x"}),
         Lines({a, "=x"}), 1},
        {"a header as information drops both", Lines({a, b, "!y", a, "!z"}), Lines({a, "!z"}), 1},
        {"status and message drop the record", Lines({a, ">status", b, ":W1AW :hi", a, "_wx"}),
         Lines({a, "_wx"}), 1},
        {"an empty information line drops", Lines({a, "", b, "'old mic-e"}), Lines({b, "'old mic-e"}),
         1},
        {"an information line is not a header", Lines({a, ">x", b, "$GPRMC", "!not a header"}),
         Lines({b, "$GPRMC"}), 2},
        {"a last header is dropped", Lines({a, "!x"}) + b, Lines({a, "!x"}), 2},
        {"a last header without ending too", Lines({a, "!x", b}), Lines({a, "!x"}), 2},
        {"yield per considered record only", Lines({a, ">s", a, ">s", a, "!x", a, "!y"}),
         Lines({a, "!x", a, "!y"}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(extractPath());
        WriteFile(logPath(), c.log);
        yields_ = 0;
        Run(Request("W1AW"));
        EXPECT_EQ(ReadFile(extractPath()), c.copied.substr(0, 16) + kMarkerTail + c.copied);
        EXPECT_EQ(yields_, c.yields);
    }
}

TEST_F(ExtractRunTest, EmptyLogYieldsNothingAndWritesNothing) {
    WriteFile(logPath(), "");
    const ExtractResult result = Run(Request("*"));
    EXPECT_EQ(yields_, 0);
    EXPECT_EQ(nameQueries_, 0);
    EXPECT_FALSE(std::filesystem::exists(extractPath()));
    EXPECT_EQ(result.recordsCopied, 0u);
    EXPECT_TRUE(result.extractPath.empty());
}

TEST_F(ExtractRunTest, CopiesARecordOnceWhenTwoPatternsMatch) {
    const std::string h = Header("45123.5000000000", "W1AW");
    WriteFile(logPath(), Lines({h, "!x"}));
    Run(Request("W1*,W1AW,*"));
    EXPECT_EQ(ReadFile(extractPath()), "45123.5000000000" + kMarkerTail + Lines({h, "!x"}));
}

TEST_F(ExtractRunTest, StartDayKeepsThatDayAndLaterWhileTheSwitchIsOn) {
    const std::string older = Header("45122.9999999999", "W1AW");
    const std::string sameDay = Header("45123.0000000000", "W1AW");
    const std::string later = Header("45124.5000000000", "W1AW");
    WriteFile(logPath(), Lines({older, "!1", sameDay, "!2", later, "!3"}));

    ExtractRequest request = Request("W1AW,*");
    request.selection.startDay = 45123;
    request.selection.startDaySwitch = [] { return true; };
    Run(request);
    EXPECT_EQ(ReadFile(extractPath()),
              "45123.0000000000" + kMarkerTail + Lines({sameDay, "!2", later, "!3"}));

    request.selection.startDaySwitch = [] { return false; };
    Run(request);
    EXPECT_EQ(ReadFile(extractPath()),
              "45122.9999999999" + kMarkerTail + Lines({older, "!1", sameDay, "!2", later, "!3"}));
}

TEST_F(ExtractRunTest, SwitchIsAskedAtEveryMatchingRecord) {
    const std::string h = Header("40000.0000000000", "W1AW");
    WriteFile(logPath(), Lines({h, "!1", h, "!2", h, "!3"}));
    ExtractRequest request = Request("W1AW");
    request.selection.startDay = 45000;
    bool switchOn = false;
    request.selection.startDaySwitch = [&switchOn] { return switchOn; };
    // The user ticks the box while the run is under way, after the first record.
    request.hooks.yield = [&] { switchOn = yields_++ >= 1; };
    RunExtract(request);
    EXPECT_EQ(ReadFile(extractPath()), "40000.0000000000" + kMarkerTail + Lines({h, "!1"}));
}

TEST_F(ExtractRunTest, ExtractIsCreatedAtTheFirstCopyAndOnlyThen) {
    const std::string h = Header("45123.5000000000", "W1AW");
    WriteFile(extractPath(), "kept");
    WriteFile(logPath(), Lines({h, "!x"}));

    Run(Request("NOBODY"));
    EXPECT_EQ(ReadFile(extractPath()), "kept");
    EXPECT_EQ(nameQueries_, 0);

    // The name is read at the first copy, so an edit made before it decides the file.
    ExtractRequest request = Request("W1AW");
    name_ = "Early";
    request.hooks.yield = [this] { name_ = "Late"; };
    RunExtract(request);
    EXPECT_EQ(nameQueries_, 1);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Early.txt"));
    EXPECT_EQ(ReadFile(folder_ / "Late.txt"), "45123.5000000000" + kMarkerTail + Lines({h, "!x"}));

    // A second run with the same name replaces the first run's file.
    const std::string h2 = Header("45200.2500000000", "W1AW");
    WriteFile(logPath(), Lines({h2, "=y"}));
    Run(request);
    EXPECT_EQ(ReadFile(folder_ / "Late.txt"), "45200.2500000000" + kMarkerTail + Lines({h2, "=y"}));
}

TEST_F(ExtractRunTest, MalformedHeaderFailsAndKeepsWhatWasCopied) {
    const std::string good = Header("45123.5000000000", "W1AW");
    const struct {
        const char* name;
        std::string log;
        std::string extract;  // empty: no file
        std::string line1;
        std::string line2;
    } cases[] = {
        {"after a copy", Lines({good, "!x", good, ">dropped", "45124 too short>", "!y"}),
         "45123.5000000000" + kMarkerTail + Lines({good, "!x"}), "45124 too short>", ">dropped"},
        {"even when the next line would drop it", Lines({good, "!x", "4 short", ">status"}),
         "45123.5000000000" + kMarkerTail + Lines({good, "!x"}), "4 short", "!x"},
        {"even as the last line", Lines({good, "!x"}) + "4 short", "45123.5000000000" + kMarkerTail +
         Lines({good, "!x"}), "4 short", "!x"},
        {"> at column 28", Lines({std::string(27, '1') + ">APRS", "!x"}), "",
         std::string(27, '1') + ">APRS", ""},
        {"an extract given as the log", "45123.5000000000" + kMarkerTail + Lines({good, "!x"}), "",
         "45123.5000000000\xFEstart", ""},
        // Read from column 28 it would have the station "6T".
        {"ISO layout without a station", Lines({good, "!x", "2009-01-02 12:34:56 12:34:56T>W1AW", "!y"}),
         "45123.5000000000" + kMarkerTail + Lines({good, "!x"}), "2009-01-02 12:34:56 12:34:56T>W1AW",
         "!x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(extractPath());
        lines_ = {};
        WriteFile(logPath(), c.log);
        EXPECT_EQ(RunFailing(Request("W1AW")), 5);
        EXPECT_EQ(std::filesystem::exists(extractPath()), !c.extract.empty());
        if (!c.extract.empty()) {
            EXPECT_EQ(ReadFile(extractPath()), c.extract);
        }
        EXPECT_EQ(lines_.header, c.line1);
        EXPECT_EQ(lines_.information, c.line2);
        EXPECT_EQ(ReadFile(logPath()), c.log);
    }
}

TEST_F(ExtractRunTest, CurrentLinesOutliveTheRun) {
    const std::string h = Header("45123.5000000000", "W1AW");
    // Many skipped lines between the last information line and the failing header.
    std::string log = Lines({h, "!last info"});
    for (int i = 0; i < 5000; ++i) log += "noise line " + std::to_string(i) + "\r\n";
    WriteFile(logPath(), log + "4 short\r\n");
    EXPECT_EQ(RunFailing(Request("NOBODY")), 5);
    EXPECT_EQ(lines_.header, "4 short");
    EXPECT_EQ(lines_.information, "!last info");

    // A run that reads no information line leaves the last one in place.
    WriteFile(logPath(), "9 bad\r\n");
    EXPECT_EQ(RunFailing(Request("NOBODY")), 5);
    EXPECT_EQ(lines_.header, "9 bad");
    EXPECT_EQ(lines_.information, "!last info");

    // A normal run leaves the lines it read last.
    WriteFile(logPath(), Lines({h, "=final", "trailing noise"}));
    Run(Request("NOBODY"));
    EXPECT_EQ(lines_.header, "trailing noise");
    EXPECT_EQ(lines_.information, "=final");
}

TEST_F(ExtractRunTest, StopAtAYieldKeepsWhatWasWritten) {
    const std::string h = Header("45123.5000000000", "W1AW");
    WriteFile(logPath(), Lines({h, "!1", h, "!2", h, "!3", h, "!4"}));
    ExtractRequest request = Request("W1AW");
    request.hooks.stopRequested = [this] { return yields_ >= 3; };
    const ExtractResult result = Run(request);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.recordsCopied, 2u);
    EXPECT_EQ(ReadFile(extractPath()), "45123.5000000000" + kMarkerTail + Lines({h, "!1", h, "!2"}));
}

// A line of any length is read with yields, so that a stop asked for while it runs on ends
// the run there; read to its end, only its start is left for the report.
TEST_F(ExtractRunTest, LongLinesAreReadWithYieldsAndLeftByTheirStart) {
    const std::string h = Header("45123.5000000000", "W1AW");
    const std::string huge = "45124.5" + std::string(8 << 20, 'x');  // a header with no route
    WriteFile(logPath(), Lines({h, "!1", huge, h, "!2"}));
    ExtractRequest request = Request("W1AW");
    // Two yields come before the long line: at the start and after the first record.
    request.hooks.stopRequested = [this] { return yields_ >= 4; };
    const ExtractResult result = Run(request);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(yields_, 4);
    EXPECT_EQ(ReadFile(extractPath()), "45123.5000000000" + kMarkerTail + Lines({h, "!1"}));

    yields_ = 0;
    EXPECT_EQ(RunFailing(Request("W1AW")), 5);
    EXPECT_GE(yields_, 2 + 16) << "a yield for every block the line runs on";
    EXPECT_EQ(lines_.header, huge.substr(0, lines_.header.size()));
    EXPECT_LT(lines_.header.capacity(), 1024u);
    EXPECT_EQ(lines_.headerLength, huge.size());
}

TEST_F(ExtractRunTest, RefusesAnOutputNameThatIsNoBareFileName) {
    const std::string log = Lines({Header("45123.5000000000", "W1AW"), "!x"});
    WriteFile(logPath(), log);
    std::filesystem::create_directory(folder_ / "sub");
    for (const std::string& name :
         std::vector<std::string>{"", "sub/x", "sub\\x", "..\\x", std::string("a\0b", 3)}) {
        name_ = name;
        EXPECT_EQ(RunFailing(Request("W1AW")), 52) << name;
    }
#ifdef _WIN32
    // Names Windows refuses are refused before anything is opened, with the same error.
    for (const char* name : {"CON", "nul", "Com1.log", "a<b", "a:b", "a?b", "a*", "a.", "a "}) {
        name_ = name;
        EXPECT_EQ(RunFailing(Request("W1AW")), 52) << name;
    }
#endif
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "sub"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2);
    EXPECT_EQ(ReadFile(logPath()), log);
}

// Regression: naming the extract like the log truncated the log before it was read.
TEST_F(ExtractRunTest, NeverWritesOverTheLogBeingRead) {
    const std::string log = Lines({Header("45123.5000000000", "W1AW"), "!x"});
    WriteFile(logPath(), log);

    name_ = "log";
    EXPECT_EQ(RunFailing(Request("W1AW")), 75);

#ifdef _WIN32
    // Symbolic links need privileges on Windows; there the name in another case reaches the log.
    name_ = "LOG";
    EXPECT_EQ(RunFailing(Request("W1AW")), 75);
#else
    std::filesystem::create_symlink(logPath(), folder_ / "link.txt");
    name_ = "link";  // the same file under another name
    EXPECT_EQ(RunFailing(Request("W1AW")), 75);
#endif
    std::filesystem::create_hard_link(logPath(), folder_ / "hard.txt");
    name_ = "hard";
    EXPECT_EQ(RunFailing(Request("W1AW")), 75);

    ExtractRequest request = Request("W1AW");
    request.output.place = folder_ / "." / "log.txt";  // the same file, spelled otherwise
    EXPECT_EQ(RunFailing(request), 75);

    // An output stream appended to the log ("-o - log.txt >> log.txt") used to be written.
    for (const bool logFromStream : {false, true}) {
        SCOPED_TRACE(logFromStream ? "log from a stream" : "log by its path");
        std::FILE* appended = OpenFile(logPath(), "ab");
        std::FILE* logStream = OpenFile(logPath(), "rb");
        ASSERT_NE(appended, nullptr);
        request = Request("W1AW");
        request.output.place = ExtractOnStream{appended};
        if (logFromStream) request.input.stream = logStream;
        EXPECT_EQ(RunFailing(request), 75);
        std::fclose(appended);
        std::fclose(logStream);
    }
    EXPECT_EQ(ReadFile(logPath()), log);
}

// A line the run skips is not held whole past 64 KiB: the caller gets its start and its
// length, and the line numbers go on counting it as one line.
TEST_F(ExtractRunTest, LongSkippedLinesLeaveTheirStartAndLength) {
    const std::string h = Header("45123.5000000000", "W1AW");
    const std::string noise = "# " + std::string(1 << 20, 'n');        // in a header's place
    const std::string status = ">" + std::string(3 << 20, 's');         // a status report
    WriteFile(logPath(), Lines({noise, h, status, h, "!kept", noise, "4 no route"}));
    EXPECT_EQ(RunFailing(Request("W1AW")), 5);
    EXPECT_EQ(lines_.header, "4 no route");
    EXPECT_EQ(lines_.headerLength, 10u);
    EXPECT_EQ(lines_.information, "!kept");
    EXPECT_EQ(lines_.lineNumber, 7u);
    EXPECT_EQ(ReadFile(extractPath()), "45123.5000000000" + kMarkerTail + Lines({h, "!kept"}));

    // Ending on such lines, with and without a last line ending.
    for (const char* ending : {"\r\n", ""}) {
        WriteFile(logPath(), Lines({h, "!kept", h}) + status + ending);
        Run(Request("W1AW"));
        EXPECT_EQ(lines_.information, status.substr(0, lines_.information.size()));
        EXPECT_LT(lines_.information.size(), 1024u);
        EXPECT_EQ(lines_.informationLength, status.size());
        EXPECT_EQ(lines_.lineNumber, 4u);
    }
    WriteFile(logPath(), Lines({h, "!kept"}) + noise);
    Run(Request("W1AW"));
    EXPECT_EQ(lines_.header, noise.substr(0, lines_.header.size()));
    EXPECT_EQ(lines_.headerLength, noise.size());
    EXPECT_EQ(lines_.lineNumber, 3u);
}

TEST_F(ExtractRunTest, ReportsFilesThatCannotBeOpened) {
    WriteFile(logPath(), Lines({Header("45123.5000000000", "W1AW"), "!x"}));
    const struct {
        const char* name;
        std::filesystem::path log;
        std::filesystem::path outputFolder;
        int number;
    } cases[] = {
        {"log missing", folder_ / "missing.txt", folder_.path(), 53},
        {"log's folder missing", folder_ / "nofolder" / "log.txt", folder_.path(), 76},
        {"log is a folder", folder_.path(), folder_.path(), 75},
        {"extract folder missing", logPath(), folder_ / "gone", 76},
    };
    for (const auto& c : cases) {
        ExtractRequest request = Request("W1AW");
        request.input.log = c.log;
        std::get<ExtractNamedInFolder>(request.output.place).folder = c.outputFolder;
        EXPECT_EQ(RunFailing(request), c.number) << c.name;
    }
}

TEST_F(ExtractRunTest, AFailedWriteFailsTheRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string h = Header("45123.5000000000", "W1AW");
    WriteFile(logPath(), Lines({h, "!x"}));
    ExtractRequest request = Request("W1AW");
    request.output.place = std::filesystem::path("/dev/full");
    // One small record stays in the write block until the end: the failure shows at the close.
    EXPECT_EQ(RunFailing(request), 61);
}

// A writer's failure tells where the run was: at the record it was given, or, for a track held
// until the end, at no line. Memory running out in a writer used to leave the rest of the read
// block as the line read last.
TEST_F(ExtractRunTest, AWritersFailureTellsWhereTheRunWas) {
    struct Writer : RecordWriter {
        bool holds = false;
        bool failsInAdd = false;
        bool NeedsPositions() const override { return true; }
        bool HoldsUntilFinish() const override { return holds; }
        void Add(const ChosenRecord& record, ExtractWriter&) override {
            if (failsInAdd && record.information == "!second") throw std::bad_alloc();
        }
        void Finish(ExtractWriter&) override { throw Failure(ErrorNumber::DiskFull, "out"); }
    };
    const std::string h1 = Header("45123.5000000000", "W1AW");
    const std::string h2 = Header("45123.6000000000", "W1AW");
    WriteFile(logPath(), Lines({h1, "!first", h2, "!second", h1, "!third"}));
    const struct {
        const char* name;
        bool holds;
        bool failsInAdd;
        int number;
        RunStep step;
    } cases[] = {
        {"written as it comes, out of memory", false, true, 7, RunStep::AtALine},
        {"held until the end, out of memory", true, true, 7, RunStep::HoldingPositions},
        {"failing at the end", true, false, 61, RunStep::FinishingTheOutput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Writer writer;
        writer.holds = c.holds;
        writer.failsInAdd = c.failsInAdd;
        ExtractRequest request = Request("W1AW");
        request.output.recordWriter = &writer;
        EXPECT_EQ(RunFailing(request), c.number);
        EXPECT_EQ(lines_.step, c.step);
        if (c.step == RunStep::AtALine) {
            EXPECT_EQ(lines_.header, h2);
            EXPECT_EQ(lines_.information, "!second");
            EXPECT_EQ(lines_.lineNumber, 4u);
        }
    }
    // A run that ends well leaves no step behind for a later report.
    WriteFile(logPath(), Lines({h1, "!first"}));
    Run(Request("W1AW"));
    EXPECT_EQ(lines_.step, RunStep::AtALine);
}

#ifndef _WIN32
TEST_F(ExtractRunTest, AStreamWhoseReaderHasGoneFailsAsSuch) {
    // With SIGPIPE ignored, as a caller may have it, a pipe closed at its other end fails the
    // write with EPIPE: the run says that the reader has gone, not some access error.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    std::FILE* stream = fdopen(ends[1], "wb");
    ASSERT_NE(stream, nullptr);
    const std::string h = Header("45123.5000000000", "W1AW");
    std::string log;
    for (int i = 0; i < 5000; ++i) log += Lines({h, "!x"});
    WriteFile(logPath(), log);
    ExtractRequest request = Request("W1AW");
    request.output.place = ExtractOnStream{stream};
    EXPECT_THROW(Run(request), ReaderGone);
    std::fclose(stream);
    std::signal(SIGPIPE, previous);
}
#endif

}  // namespace
}  // namespace logpellmark
