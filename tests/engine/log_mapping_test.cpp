// Mapped windows of a file that is cut while they are read: the pages lost read as zeros on
// whichever thread reads them, the window says where it was cut, and a bus error outside every
// window still ends the process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "log_mapping.h"
#include "test_files.h"

namespace logpellmark {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

constexpr std::size_t kFileBytes = 64 * 1024;

class LogMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LogMapping::Available()) GTEST_SKIP() << "files are not mapped here";
        path_ = folder_ / "log.txt";
        std::string bytes(kFileBytes, 'x');
        for (std::size_t i = 0; i < kFileBytes; i += 97) bytes[i] = '\n';
        WriteFile(path_, bytes);
        descriptor_ = open(path_.c_str(), O_RDONLY);
        ASSERT_GE(descriptor_, 0);
    }
    void TearDown() override {
        if (descriptor_ >= 0) close(descriptor_);
    }

    TempFolder folder_;
    fs::path path_;
    int descriptor_ = -1;
};

TEST_F(LogMappingTest, ReusesTheLastWindowWhileItHoldsTheBytesAsked) {
    LogMapping mapping(descriptor_);
    const auto first = mapping.Holding(100, 5000, 16 * 1024);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Start(), 0u);
    EXPECT_GE(first->Length(), 16u * 1024);
    EXPECT_EQ(first->Data()[97], '\n');
    EXPECT_EQ(mapping.Holding(6000, 16 * 1024, 16 * 1024), first);
    // Past it, a new window begins at the page of the first byte asked.
    const auto second = mapping.Holding(20000, 30000, 4096);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Start(), 20000u / 4096 * 4096);
    EXPECT_EQ(second->Data()[97 * 207 - second->Start()], '\n');  // the first mark past 20000
    EXPECT_FALSE(first->CutBefore(first->Data() + first->Length()));
}

// A cut behind a window that is then read on another thread: a bus error each lost page used
// to be, which ended the process.
TEST_F(LogMappingTest, PagesCutAwayReadAsZerosAndTheWindowSaysWhere) {
    LogMapping mapping(descriptor_);
    const auto window = mapping.Holding(0, kFileBytes, kFileBytes);
    ASSERT_NE(window, nullptr);
    const std::uint64_t goneBefore = MappedPagesFoundGone();
    fs::resize_file(path_, 8192 + 10);
    std::size_t zeros = 0;
    std::size_t marks = 0;
    std::thread reader([&] {
        for (std::size_t i = 0; i < kFileBytes; ++i) {
            zeros += window->Data()[i] == '\0';
            marks += window->Data()[i] == '\n';
        }
    });
    reader.join();
    // The file's page that holds its new end reads zeros past it; the pages after it are gone.
    EXPECT_EQ(zeros, kFileBytes - (8192 + 10));
    EXPECT_EQ(marks, (8192 + 10 + 96) / 97);
    EXPECT_EQ(MappedPagesFoundGone() - goneBefore, kFileBytes / 4096 - 3);
    EXPECT_FALSE(window->CutBefore(window->Data() + 3 * 4096));
    EXPECT_TRUE(window->CutBefore(window->Data() + 3 * 4096 + 1));
}

using LogMappingDeathTest = LogMappingTest;

TEST_F(LogMappingDeathTest, BusErrorOutsideEveryWindowStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LogMapping mapping(descriptor_);
    ASSERT_NE(mapping.Holding(0, 4096, 4096), nullptr);  // the handler is in
    void* const own = mmap(nullptr, kFileBytes, PROT_READ, MAP_SHARED, descriptor_, 0);
    ASSERT_NE(own, MAP_FAILED);
    const auto readPast = [&] {
        fs::resize_file(path_, 0);
        volatile const char* bytes = static_cast<const char*>(own);
        std::printf("%d\n", bytes[8192]);
    };
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer's handler, there before, reports the fault and ends the process its way.
    const auto ended = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(readPast(), ended, "BUS");
#else
    EXPECT_EXIT(readPast(), ::testing::KilledBySignal(SIGBUS), "");
#endif
    munmap(own, kFileBytes);
}

}  // namespace
}  // namespace logpellmark
