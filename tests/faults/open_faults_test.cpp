// Files that cannot be opened or named: what the user is told (number and text of the error
// report) and that the log stays as it was and no extract appears anywhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "fault_fixture.h"

namespace logpellmark::testing {
namespace {

namespace fs = std::filesystem;

const std::string h1 = Header("45123.5123456789", "W1AW");
const std::string h2 = Header("45124.2500000000", "W1AW");
const std::string kLog = h1 + "\r\n!first\r\n" + h2 + "\r\n=second\r\n";

struct OpenCase {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    std::vector<std::string> arguments;
    std::string inputFile;  // standard input, when not empty
    std::string told;       // standard error
    // Standard output, appended to this file when not empty (as "... >> log.txt" does).
    std::string outputAppendedTo = {};
};

class OpenFaultTest : public CliFaultTest {
protected:
    // Runs each case in a fresh folder holding log.txt and checks that nothing there changed.
    void Check(const std::vector<OpenCase>& cases, const ChildSetup& base = {}) {
        for (const OpenCase& c : cases) {
            SCOPED_TRACE(c.name);
            TempFolder folder;
            WriteFile(folder / "log.txt", kLog);
            c.prepare(folder.path());
            const std::vector<std::string> before = Listing(folder.path());

            ChildSetup setup = base;
            setup.folder = folder.path();
            if (!c.inputFile.empty()) setup.inputFile = folder / c.inputFile;
            if (!c.outputAppendedTo.empty()) {
                setup.outputFd = open((folder / c.outputAppendedTo).c_str(),
                                      O_WRONLY | O_APPEND | O_CLOEXEC);
                ASSERT_GE(setup.outputFd, 0);
            }
            const ChildOutcome outcome = Cli(c.arguments, setup);

            EXPECT_EQ(outcome.exitStatus, 1);
            EXPECT_EQ(outcome.err, c.told);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(ReadFile(folder / "log.txt"), kLog);
            EXPECT_EQ(Listing(folder.path()), before);
            for (const char* sub : {"sub", "ro"}) {
                if (fs::is_directory(folder / sub)) {
                    EXPECT_EQ(Listing(folder / sub), std::vector<std::string>{"log.txt"}) << sub;
                }
            }
        }
    }
};

TEST_F(OpenFaultTest, FilesThatCannotBeOpenedOrNamedAreReportedAndNothingIsWritten) {
    const auto nothing = [](const fs::path&) {};
    const auto subFolder = [](const fs::path& f) {
        fs::create_directory(f / "sub");
        WriteFile(f / "sub" / "log.txt", "");
    };
    const std::string isTheLog = " is the log being read; choose another name";
    Check({
        {"log does not exist", nothing, {"-s", "W1AW", "missing.txt"}, "",
         ReportAtNoLine(53, "File not found: missing.txt", kWhileOpening)},
        {"log's folder does not exist", nothing, {"-s", "W1AW", "nofolder/log.txt"}, "",
         ReportAtNoLine(76, "Path not found: nofolder/log.txt", kWhileOpening)},
        {"log is a folder", subFolder, {"-s", "W1AW", "sub"}, "",
         ReportAtNoLine(75, "Path/File access error: sub", kBeforeAnyLine)},
        // These three were found only after the first record was copied, and not at all
        // when nothing matched: now before the log is read.
        {"extract folder does not exist", nothing, {"-s", "NOBODY", "-o", "gone/x.txt", "log.txt"},
         "", ReportAtNoLine(76, "Path not found: gone/x.txt", kWhileCheckingThePlace)},
        {"extract named like the log", nothing, {"-s", "W1AW", "-n", "log", "log.txt"}, "",
         ReportAtNoLine(75, "Path/File access error: log.txt" + isTheLog, kWhileCheckingThePlace)},
        {"extract is a hard link to the log",
         [](const fs::path& f) { fs::create_hard_link(f / "log.txt", f / "link.txt"); },
         {"-s", "W1AW", "-o", "link.txt", "log.txt"}, "",
         ReportAtNoLine(75, "Path/File access error: link.txt" + isTheLog, kWhileCheckingThePlace)},
        {"extract named like the log that comes on standard input", nothing,
         {"-s", "W1AW", "-n", "log", "-"}, "log.txt",
         ReportAtNoLine(75, "Path/File access error: log.txt" + isTheLog, kWhileCheckingThePlace)},
        // "-o - log.txt >> log.txt" appended the extract to the log and reported success.
        {"standard output appended to the log", nothing, {"-s", "W1AW", "-o", "-", "log.txt"}, "",
         ReportAtNoLine(75, "Path/File access error: standard output is the log being read: log.txt", kWhileCheckingThePlace),
         "log.txt"},
        {"standard output appended to the log that comes on standard input", nothing,
         {"-s", "NOBODY", "-o", "-", "-"}, "log.txt",
         ReportAtNoLine(75, "Path/File access error: standard output is the log being read: "
                    "standard input", kWhileCheckingThePlace),
         "log.txt"},
    });
}

// Permission bits do not stop root, so as root the companion is run as the user "nobody":
// the kernel's own checks then bite, nothing is faked.
TEST_F(OpenFaultTest, UnreadableLogAndUnwritableFolderAreReportedAsPermissionDenied) {
    ChildSetup setup;
    if (geteuid() == 0) {
        setup.user = UnprivilegedUser();
        if (!setup.user) {
            GTEST_SKIP() << "running as root, and there is no user \"nobody\" to run the companion "
                            "as: permission bits do not stop root, so these faults cannot occur";
        }
    }
    const auto unreadable = [](const fs::path& f) {
        WriteFile(f / "secret.txt", kLog);
        fs::permissions(f / "secret.txt", fs::perms::none);
    };
    const auto readOnlyFolder = [](const fs::path& f) {
        fs::create_directory(f / "ro");
        WriteFile(f / "ro" / "log.txt", kLog);
        fs::permissions(f / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    };
    Check({
        {"log cannot be read", unreadable, {"-s", "W1AW", "secret.txt"}, "",
         ReportAtNoLine(70, "Permission denied: secret.txt", kWhileOpening)},
        {"extract folder cannot be written", readOnlyFolder, {"-s", "W1AW", "ro/log.txt"}, "",
         Report(70, "Permission denied: ro/Select.txt", h1, "!first", "ro/log.txt:2")},
    }, setup);
}

}  // namespace
}  // namespace logpellmark::testing
