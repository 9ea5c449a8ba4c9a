// The form's texts: the log's title in the caption.
#include <gtest/gtest.h>

#include "report_texts.h"

namespace logpellmark {

// Runs a table of paths through LogTitleOfPath, where the title is what follows the last
// separator, the whole path when that separator is absent, and empty when the path is empty or
// ends in it; then compares both captions built around a title.
TEST(ReportTexts, LogTitleIsThePartAfterTheLastSeparator) {
    const struct {
        const char* path;
        char separator;
        const char* title;
    } cases[] = {
        {"/home/op/logs/UIVIEW.TXT", '/', "UIVIEW.TXT"},
        {"C:\\UIVIEW\\LOGS\\0101.TXT", '\\', "0101.TXT"},
        {"C:\\UIVIEW\\LOGS\\0101.TXT", '/', "C:\\UIVIEW\\LOGS\\0101.TXT"},  // none: all of it
        {"log.txt", '/', "log.txt"},
        {"/logs/", '/', ""},
        {"", '/', ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(LogTitleOfPath(row.path, row.separator), row.title) << row.path;
    }
    EXPECT_EQ(RunningCaption("a.txt"), "Zavezir - Processing a.txt");
    EXPECT_EQ(FinishedCaption("a.txt"), " a.txt");
}

}  // namespace logpellmark
