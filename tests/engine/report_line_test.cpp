// Lines in a failure report: control bytes made visible, long lines cut with their length.
#include <gtest/gtest.h>

#include <string>

#include "report_line.h"

using logpellmark::ShowLine;
using logpellmark::ShortenedNote;

TEST(ReportLine, ShowsShortLinesWholeWithControlBytesVisible)
{
    const struct {
        const char* name;
        std::string line;
        std::string visible;
    } cases[] = {
        {"plain", "36526.5 Port 1:   W1AW>APRS:", "36526.5 Port 1:   W1AW>APRS:"},
        {"empty", "", ""},
        {"NUL, TAB, CR, ESC and DEL", std::string("a\0b\tc\rd\x1B" "e\x7F", 10),
         "a^@b^Ic^Md^[e^?"},
        {"8-bit bytes kept", "\xFEstart \xC3\xA9", "\xFEstart \xC3\xA9"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto shown = ShowLine(row.line);
        EXPECT_EQ(shown.visible, row.visible);
        EXPECT_EQ(shown.length, row.line.size());
        EXPECT_FALSE(shown.shortened);
        EXPECT_EQ(ShortenedNote(shown, "..."), "");
    }
}

TEST(ReportLine, CutsLongLinesAndNamesTheirLength)
{
    // What a power cut leaves: a day number and then a megabyte of NUL bytes.
    const std::string cut = "45127.5" + std::string(1 << 20, '\0');
    const auto shown = ShowLine(cut);
    EXPECT_TRUE(shown.shortened);
    EXPECT_EQ(shown.length, cut.size());
    EXPECT_EQ(shown.visible, "45127.5" + [] {
        std::string carets;
        for (std::size_t i = 7; i < logpellmark::kShownLineBytes; ++i) carets += "^@";
        return carets;
    }());
    EXPECT_EQ(ShortenedNote(shown, "\xE2\x80\xA6"), "\xE2\x80\xA6 (1048583 characters)");

    // Exactly the limit is shown whole; one byte more is cut.
    const std::string atLimit(logpellmark::kShownLineBytes, 'x');
    EXPECT_FALSE(ShowLine(atLimit).shortened);
    EXPECT_EQ(ShowLine(atLimit + "y").visible, atLimit);
}

TEST(ReportLine, DoesNotSplitAUtf8Character)
{
    // "é" (two bytes) straddling the limit is left out whole; a byte that only looks like a
    // continuation, with no lead before it in reach, is cut where the limit falls.
    const std::string before(logpellmark::kShownLineBytes - 1, 'a');
    EXPECT_EQ(ShowLine(before + "\xC3\xA9tail").visible, before);
    const std::string noLead(logpellmark::kShownLineBytes - 4, 'a');
    const std::string line = noLead + "\x80\x80\x80\x80\x80\x80";
    EXPECT_EQ(ShowLine(line).visible, line.substr(0, logpellmark::kShownLineBytes));
}
