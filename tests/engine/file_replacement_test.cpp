// A new version of a file takes the older one's place only when committed; dropped, it leaves
// the older file as it was and no temporary behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "extract_writer.h"
#include "failure.h"
#include "file_replacement.h"
#include "test_files.h"

namespace logpellmark {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Put(const FileReplacement& replacement, const std::string& bytes) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), replacement.File()), bytes.size());
}

TEST(FileReplacement, TakesTheTargetsPlaceOnlyWhenCommitted) {
    const struct {
        const char* name;
        bool older;   // a file is there before
        bool commit;
        std::vector<std::string> left;  // the folder's names afterwards
        const char* content;            // the target's, when there is one
    } cases[] = {
        {"an older file replaced", true, true, {"trip.gpx"}, "new"},
        {"an older file left as it was", true, false, {"trip.gpx"}, "old"},
        {"a new file made", false, true, {"trip.gpx"}, "new"},
        {"no file made", false, false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.older) WriteFile(folder / "trip.gpx", "old");
        {
            FileReplacement replacement(folder / "trip.gpx");
            Put(replacement, "new");
            // Until it is committed the older file is untouched, and a reader sees it whole.
            if (c.older) {
                EXPECT_EQ(ReadFile(folder / "trip.gpx"), "old");
            }
            EXPECT_EQ(Names(folder.path()).size(), c.older ? 2u : 1u);
            if (c.commit) replacement.Commit();
        }
        EXPECT_EQ(Names(folder.path()), c.left);
        if (c.content != nullptr) {
            EXPECT_EQ(ReadFile(folder / "trip.gpx"), c.content);
        }
    }
}

TEST(FileReplacement, SuitsRegularFilesAndNewOnesOnly) {
    TempFolder folder;
    WriteFile(folder / "file", "x");
    fs::create_directory(folder / "folder");
    EXPECT_TRUE(FileReplacement::Suits(folder / "file"));
    EXPECT_TRUE(FileReplacement::Suits(folder / "new"));
    EXPECT_FALSE(FileReplacement::Suits(folder / "folder"));
#ifndef _WIN32
    EXPECT_FALSE(FileReplacement::Suits("/dev/null"));
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileReplacement::Suits(folder / "fifo"));
#endif
}

TEST(FileReplacement, FailsNamingTheTargetAndLeavesNothing) {
    TempFolder folder;
    try {
        FileReplacement replacement(folder / "missing" / "trip.gpx");
        ADD_FAILURE() << "made a file in a folder that is not there";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 76);
        EXPECT_NE(failure.description().find("trip.gpx"), std::string::npos)
            << failure.description();
    }
    EXPECT_TRUE(Names(folder.path()).empty());
}

// The extract's writer over a replacement: what it held when dropped never reaches the file.
TEST(FileReplacement, BehindTheExtractWriter) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "dropped");
        TempFolder folder;
        WriteFile(folder / "trip.csv", "old");
        {
            ExtractWriter writer = ExtractWriter::Replacing(folder / "trip.csv");
            EXPECT_TRUE(writer.Replaces());
            writer.WriteLine("new");
            if (closed) writer.Close();
        }
        EXPECT_EQ(ReadFile(folder / "trip.csv"), closed ? "new\r\n" : "old");
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"trip.csv"});
    }
}

#ifndef _WIN32
// What the user set up around the older file stays: its permissions, a link to it, and the
// refusal of a file they made read-only.
TEST(FileReplacement, KeepsPermissionsLinksAndReadOnlyFiles) {
    TempFolder folder;
    WriteFile(folder / "trip.gpx", "old");
    ASSERT_EQ(chmod((folder / "trip.gpx").c_str(), 0640), 0);
    fs::create_directory(folder / "link");
    fs::create_symlink(folder / "trip.gpx", folder / "link" / "trip.gpx");
    {
        FileReplacement replacement(folder / "link" / "trip.gpx");
        Put(replacement, "new");
        replacement.Commit();
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link" / "trip.gpx"));
    EXPECT_EQ(ReadFile(folder / "trip.gpx"), "new");
    EXPECT_EQ(fs::status(folder / "trip.gpx").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"link", "trip.gpx"}));

    if (geteuid() == 0) return;  // root may write any file
    ASSERT_EQ(chmod((folder / "trip.gpx").c_str(), 0444), 0);
    EXPECT_THROW(FileReplacement(folder / "trip.gpx"), Failure);
    EXPECT_EQ(ReadFile(folder / "trip.gpx"), "new");
}
#else
TEST(FileReplacement, RefusesAReadOnlyFile) {
    TempFolder folder;
    WriteFile(folder / "trip.gpx", "old");
    fs::permissions(folder / "trip.gpx", fs::perms::owner_write, fs::perm_options::remove);
    try {
        FileReplacement replacement(folder / "trip.gpx");
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 70);
    }
    EXPECT_EQ(ReadFile(folder / "trip.gpx"), "old");
    fs::permissions(folder / "trip.gpx", fs::perms::owner_write, fs::perm_options::add);
}
#endif

}  // namespace
}  // namespace logpellmark
