// File names the extract may take, opening a path whatever its letters, and the classic error
// numbers of the system's errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "failure.h"
#include "file_names.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using testing::ReadFile;

TEST(IsBareWindowsFileName, RefusesWhatWindowsRefuses) {
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Select", true},
        {"DL1ABC-9", true},
        {"log.2024", true},
        {"\xE4\xF6\xFC", true},  // high bytes of the ANSI code page are letters there
        {"CONSOLE", true},           // a device name only when it stands alone
        {"COM10", true},
        {"LPT", true},
        {"xNUL", true},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"a<b", false},
        {"a>b", false},
        {"C:x", false},
        {"a\"b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*", false},
        {"tab\there", false},
        {std::string("a\0b", 3), false},
        {"ends.", false},
        {"ends ", false},
        {"CON", false},
        {"con", false},
        {"Prn", false},
        {"AUX", false},
        {"NUL.txt", false},  // reserved with any extension
        {"nul .txt", false},
        {"COM1", false},
        {"com9.log", false},
        {"LPT1", false},
        {"lpt9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBareWindowsFileName(c.name), c.accepted) << '"' << c.name << '"';
    }
}

// On Windows the narrow form of a path is UTF-8 while fopen reads the ANSI code page: a name
// outside ASCII must still reach its file, in binary mode.
TEST(OpenFile, ReachesNamesOutsideAscii) {
    testing::TempFolder folder;
    const std::filesystem::path log =
        folder.path() / std::filesystem::path(u8"J\u00FCrgen") / "log.txt";
    std::filesystem::create_directory(log.parent_path());
    std::FILE* out = OpenFile(log, "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("a\r\n\x1A" "b\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadFile(log), "a\r\n\x1A" "b\n");

    std::FILE* in = OpenFile(log, "rb");
    ASSERT_NE(in, nullptr);
    char bytes[16] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, in), 6u);
    std::fclose(in);
    EXPECT_EQ(std::string(bytes, 6), "a\r\n\x1A" "b\n");

    errno = 0;
    EXPECT_EQ(OpenFile(log.parent_path() / "missing.txt", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FailureFromErrno, GivesTheClassicNumbers) {
    testing::TempFolder folder;
    const struct {
        int error;
        std::filesystem::path path;
        int number;
        std::string description;
    } cases[] = {
        {ENOENT, folder / "x.txt", 53, "File not found: " + (folder / "x.txt").string()},
        {ENOENT, folder / "no" / "x.txt", 76, "Path not found: " + (folder / "no" / "x.txt").string()},
        {ENOTDIR, "f/x", 76, "Path not found: f/x"},
        {EACCES, "x", 70, "Permission denied: x"},
        {EPERM, "x", 70, "Permission denied: x"},
        {ENOSPC, "x", 61, "Disk full: x"},
        {EIO, "x", 57, "Device I/O error: x"},
        {ENAMETOOLONG, "x", 52, "Bad file name or number: x"},
        {EISDIR, "x", 75, "Path/File access error: x"},
    };
    for (const auto& c : cases) {
        const Failure failure = FailureFromErrno(c.error, c.path.string());
        EXPECT_EQ(failure.number(), c.number) << c.description;
        EXPECT_EQ(failure.description(), c.description);
        EXPECT_EQ(failure.source(), "logpellmark");
    }
}

}  // namespace
}  // namespace logpellmark
