// Which files may be chosen as the log, in the dialog or by a drop.
#include <gtest/gtest.h>

#include "log_choice.h"
#include "test_files.h"

namespace logpellmark::testing {

TEST(LogChoice, AcceptsOnlyAnExistingWritableFileInAWritableFolder) {
    namespace fs = std::filesystem;
    TempFolder folder;
    WriteFile(folder / "UIVIEW.TXT", "36526.5 x\r\n");
    WriteFile(folder / "ro.txt", "36526.5 x\r\n");
    fs::permissions(folder / "ro.txt", fs::perms::owner_read);
    fs::create_directory(folder / "locked");
    WriteFile(folder / "locked" / "log.txt", "36526.5 x\r\n");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    const struct {
        const char* name;
        fs::path path;
        const char* refusal;  // a part of the refusal, or nullptr when the choice is accepted
    } cases[] = {
        {"writable log", folder / "UIVIEW.TXT", nullptr},
        {"missing file", folder / "none.txt", "\rThe file does not exist."},
        {"missing folder", folder / "none" / "log.txt", "The folder of "},
        {"a folder", folder / "locked", "\rThis is not a file."},
        {"read-only file", folder / "ro.txt", "\rThe file is read-only."},
#ifndef _WIN32
        // On Windows only a read-only volume makes a write-protected folder.
        {"file in a read-only folder", folder / "locked" / "log.txt", "\rThe folder is read-only"},
#endif
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string refusal = RefusalOfLogChoice(row.path);
        if (row.refusal == nullptr) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
        }
    }
#ifndef _WIN32
    // A link is judged by what it points at.
    fs::create_symlink(folder / "UIVIEW.TXT", folder / "link.txt");
    fs::create_symlink(folder / "gone.txt", folder / "dangling.txt");
    EXPECT_EQ(RefusalOfLogChoice(folder / "link.txt"), "");
    EXPECT_NE(RefusalOfLogChoice(folder / "dangling.txt").find("does not exist"), std::string::npos);
#endif
    fs::permissions(folder / "locked", fs::perms::owner_all);
    fs::permissions(folder / "ro.txt", fs::perms::owner_all);
}

}  // namespace logpellmark::testing
