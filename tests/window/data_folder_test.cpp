// Where the window looks for its clip and help text: beside the program first, then in the
// installed data folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data_folder.h"

namespace {

// Checks which of two folders DataFolder returns by laying out real files in a temporary directory
// for each row of a table. A row names the files to put in each folder and the folder that must
// come back; Put creates them.
struct Case {
    const char* name;
    QStringList besideProgram;
    QStringList installed;
    bool expectInstalled;
};

void Put(const QString& folder, const QStringList& names)
{
    // Made even for an empty list, so a row without files tests an empty folder, not an absent
    // one.
    QDir().mkpath(folder);
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        // A failed ASSERT leaves only Put: the failure is recorded, but the calling test carries
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

TEST(DataFolder, BesideTheProgramFirstThenTheInstalledFolder)
{
    const Case cases[] = {
        {"both beside the program (a copy standing alone)", {"search.avi", "help.txt"}, {}, false},
        {"beside the program wins over an installed copy", {"search.avi"}, {"search.avi"}, false},
        {"only the help text beside is still beside", {"help.txt"}, {"search.avi", "help.txt"}, false},
        {"installed: nothing beside the program", {}, {"search.avi", "help.txt"}, true},
        {"nothing anywhere: reported beside the program", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Renewed for each row, so no file from an earlier row can sway the choice.
        QTemporaryDir root;
        const QString program = root.filePath("bin");
        const QString installed = root.filePath("share/logpellmark");
        Put(program, c.besideProgram);
        Put(installed, c.installed);
        EXPECT_EQ(DataFolder(program, installed), c.expectInstalled ? installed : program);
    }
}

TEST(DataFolder, InstalledFolderIsShareBesideBin)
{
    EXPECT_EQ(InstalledDataFolder("/opt/lp/bin"), "/opt/lp/share/logpellmark");
}

}  // namespace
