// How a run's end is told: the summary, and the two texts of a failure's report, as the window
// and the companion both show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_report.h"

namespace logpellmark {
namespace {

TEST(RunReport, SummaryCountsRecordsAndDecodedPositions) {
    const auto result = [](std::uint64_t copied, bool decoded, std::uint64_t positions,
                           std::uint64_t undecodable) {
        ExtractResult r;
        r.recordsCopied = copied;
        r.decoded = decoded;
        r.positions = positions;
        r.undecodable = undecodable;
        return r;
    };
    const struct {
        ExtractResult result;
        const char* summary;
        const char* shortSummary;
    } cases[] = {
        {result(0, false, 0, 0), "No UI-View record in this file; no file was written.",
         "No match: no UI-View record in this file"},
        {result(1, false, 0, 0), "Copied 1 record to x.txt", "1 copied"},
        {result(1284, false, 0, 0), "Copied 1284 records to x.txt", "1284 copied"},
        {result(2, true, 1, 0), "Copied 2 records to x.txt (1 position)", "2 copied (1 position)"},
        {result(3120, true, 3007, 113),
         "Copied 3120 records to x.txt (3007 positions; 113 reports without a position that "
         "could be read)",
         "3120 copied (3007 positions)"},
        {result(2, true, 0, 1),
         "Copied 2 records to x.txt (0 positions; 1 report without a position that could be "
         "read)",
         "2 copied (0 positions)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunSummary(c.result, "x.txt", "-k positions"), c.summary);
        EXPECT_EQ(ShortRunSummary(c.result), c.shortSummary);
    }
    // Nothing copied: of a log's records, or of a file that holds none (a picture, a Word
    // file, UTF-16 text) where "No match" alone hid the wrong file.
    const struct {
        std::uint64_t read;
        bool utf16;
        const char* summary;
        const char* shortSummary;
    } none[] = {
        {12345, false, "No record matched in 12,345 records; no file was written.",
         "No match in 12,345 records"},
        {1, false, "No record matched in 1 record; no file was written.", "No match in 1 record"},
        {999, false, "No record matched in 999 records; no file was written.",
         "No match in 999 records"},
        {1234567, false, "No record matched in 1,234,567 records; no file was written.",
         "No match in 1,234,567 records"},
        {0, false, "No UI-View record in this file; no file was written.",
         "No match: no UI-View record in this file"},
        {0, true,
         "No UI-View record in this file: it is UTF-16 text (\"Unicode\" in Notepad), and UI-View "
         "writes 8-bit logs; no file was written.",
         "No match: no UI-View record in this file"},
    };
    for (const auto& c : none) {
        ExtractResult r;
        r.recordsRead = c.read;
        r.utf16Text = c.utf16;
        EXPECT_EQ(RunSummary(r, "x.txt", "-k positions"), c.summary);
        EXPECT_EQ(ShortRunSummary(r), c.shortSummary);
    }

    // A format on a stream is finished with no record: nothing says that no file was written.
    ExtractResult streamed;
    streamed.recordsRead = 30;
    streamed.extractPath = "-";
    EXPECT_EQ(RunSummary(streamed, "standard output", "-k positions"),
              "No record matched in 30 records; standard output got none.");

    ExtractResult declined;
    declined.replaceDeclined = true;
    declined.extractPath = std::filesystem::path("logs") / "Dec08.gpx";
    declined.timestampedLeftOut = 3;  // counted before the question: the run went no further
    EXPECT_EQ(RunSummary(declined, "x.gpx", "-k positions"),
              "x.gpx was left as it was; nothing was written.");
    EXPECT_EQ(ShortRunSummary(declined), "Dec08.gpx not replaced");
}

// Records of the chosen stations left out follow, a line each; the choice that takes the
// timestamped reports is named only where the caller has one.
TEST(RunReport, SummaryTellsWhatWasLeftOut) {
    ExtractResult result;
    result.recordsCopied = 2;
    result.duplicatesLeftOut = 1;
    result.timestampedLeftOut = 480;
    EXPECT_EQ(RunSummary(result, "x.txt", "-k positions"),
              "Copied 2 records to x.txt\n1 record heard twice left out.\n480 position reports "
              "with a time stamp (/ or @) of the chosen stations left out: -k positions takes "
              "them.");
    result.recordsCopied = 0;
    result.duplicatesLeftOut = 0;
    result.timestampedLeftOut = 1;
    result.recordsRead = 5;
    EXPECT_EQ(RunSummary(result, "x.txt", ""),
              "No record matched in 5 records; no file was written.\n1 position report with a "
              "time stamp (/ or @) of the chosen stations left out.");
}

TEST(RunReport, ErrorTextShowsTheNumberWithItsSignSpace) {
    const struct {
        Failure failure;
        const char* text;
    } cases[] = {
        {Failure(ErrorNumber::TypeMismatch),
         "Error #  13 was generated by logpellmark|Type mismatch"},
        {Failure(0, "logpellmark", "none"), "Error #  0 was generated by logpellmark|none"},
        {Failure(-2147, "elsewhere", "J\xC3\xBCrgen"),
         "Error # -2147 was generated by elsewhere|J\xC3\xBCrgen"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReportText(c.failure, "|"), c.text);
}

TEST(RunReport, LinesShowTheirControlBytesAndTheLengthOfACutLine) {
    CurrentLines lines;
    lines.header = "3652 head";
    EXPECT_EQ(LinesReportText(lines, "\r"), "Line 1 = 3652 head\rLine 2 = ");

    lines.header = std::string("a\0b\tc", 5);
    lines.information = "\x1B[2J";
    EXPECT_EQ(LinesReportText(lines, "\n"), "Line 1 = a^@b^Ic\nLine 2 = ^[[2J")
        << "control bytes cannot reach a box or a terminal";

    // A long line the run skipped is at hand only by its start, with its whole length.
    lines.header = "36526.5 Port 1:   W1AW>APRS:";
    lines.headerLength = 5000000;
    lines.information = "=5130.00N";
    const auto reported = ReportedLines(lines);
    EXPECT_EQ(reported[0].label, "Line 1 = ");
    EXPECT_EQ(reported[0].visible, "36526.5 Port 1:   W1AW>APRS:");
    EXPECT_EQ(reported[0].note, "\xE2\x80\xA6 (5000000 characters)");
    EXPECT_EQ(reported[1].note, "");
    EXPECT_EQ(LinesReportText(lines, "\r"),
              "Line 1 = 36526.5 Port 1:   W1AW>APRS:\xE2\x80\xA6 (5000000 characters)"
              "\rLine 2 = =5130.00N");

    // A failure at no line shows none of the lines held from before, only where the run was.
    lines.step = RunStep::FinishingTheOutput;
    EXPECT_EQ(LinesReportText(lines, "\r"),
              "After the last line of the log: the run failed while finishing its output.");
}

}  // namespace
}  // namespace logpellmark
