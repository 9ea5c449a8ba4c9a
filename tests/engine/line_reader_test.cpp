// Line framing: every line ending, endings split across blocks, and lines longer than a block.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "failure.h"
#include "line_reader.h"
#include "test_files.h"

namespace logpellmark {
namespace {

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t blockSize) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "log", bytes);
    std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
    LineReader reader(file, "log", blockSize);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.emplace_back(reader.NextLine());
    EXPECT_EQ(reader.BytesConsumed(), bytes.size());
    std::fclose(file);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, EndsLinesAtCrLfLfAndLoneCr) {
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"last line without ending", "a\r\nb", {"a", "b"}},
        {"one ending alone", "\r\n", {""}},
        {"empty lines kept", "\n\r\n\r", {"", "", ""}},
        {"LF CR is two endings", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"mixed endings", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"NUL and high bytes are data", std::string("a\0b\xFE\r\n", 6), {std::string("a\0b\xFE", 4)}},
    };
    for (const auto& c : cases) {
        // Block sizes from tiny (every ending split across reads) to larger than the file.
        for (const std::size_t block : {16u, 17u, 18u, 4096u}) {
            EXPECT_EQ(ReadAll(c.bytes, block), c.expected) << c.name << ", block " << block;
        }
    }
}

TEST(LineReader, SplitsEndingsAtEveryBlockBoundary) {
    const std::string bytes = "0123456789abcde\r\nX\rY\nZ\r\n\r\nlast";
    const Lines expected{"0123456789abcde", "X", "Y", "Z", "", "last"};
    for (std::size_t block = 16; block <= bytes.size() + 1; ++block) {
        EXPECT_EQ(ReadAll(bytes, block), expected) << "block " << block;
    }
}

TEST(LineReader, GrowsForALineLongerThanTheBlock) {
    const std::string longLine(100000, 'x');
    EXPECT_EQ(ReadAll("a\r\n" + longLine + "\r\nb", 16), (Lines{"a", longLine, "b"}));
    EXPECT_EQ(ReadAll(longLine, 16), Lines{longLine});
}

// The run reads a header and then its information line: both must still be at hand.
TEST(LineReader, KeepsTheLastTwoLinesAtHand) {
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 200; ++i) {
        expected.push_back("line " + std::to_string(i) + std::string(i % 13, '.'));
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    testing::TempFolder folder;
    testing::WriteFile(folder / "log", bytes);
    std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
    LineReader reader(file, "log", 32);
    reader.NextLine();
    for (std::uint64_t n = 2; n <= expected.size(); ++n) {
        ASSERT_FALSE(reader.AtEnd());
        reader.NextLine();
        ASSERT_EQ(reader.LinesRead(), n);
        reader.AtEnd();  // may read and move the lines held
        EXPECT_EQ(reader.RecentLine(n - 1), expected[n - 2]);
        EXPECT_EQ(reader.RecentLine(n), expected[n - 1]);
        EXPECT_EQ(reader.RecentLine(n - 2), "");
    }
    EXPECT_TRUE(reader.AtEnd());
    std::fclose(file);
}

// The word is looked for while line ends are found, across blocks and 64-byte steps: every
// answer must equal a plain search of the line.
TEST(LineReader, FindsTheWatchedWordWhereverItStands) {
    std::mt19937 random(7);
    const std::vector<std::string> pieces{"S", "T", "A", "R", "ST", "STAR", "START", "1",
                                          "xxxxxxxxxx", "\r", "\n", "\r\n"};
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes += pieces[random() % pieces.size()];
    // Long lines, one with the word only at its very end, one without it at all.
    bytes += "\n" + std::string(70000, 'S') + "START\r\n" + std::string(70000, 'T') + "\nSTART";
    for (const std::size_t block : {16u, 100u, 4096u, 1u << 20}) {
        testing::TempFolder folder;
        testing::WriteFile(folder / "log", bytes);
        std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
        LineReader reader(file, "log", block, "START");
        int lines = 0;
        int withWord = 0;
        while (!reader.AtEnd()) {
            const std::string line(reader.NextLine());
            const bool expected = line.find("START") != std::string::npos;
            ASSERT_EQ(reader.LastLineHasWatchedWord(), expected)
                << "block " << block << ", line " << lines << ": " << line.substr(0, 80);
            withWord += expected;
            ++lines;
        }
        EXPECT_GT(withWord, 1000);
        std::fclose(file);
    }
}

TEST(LineReader, ReportsAReadFailure) {
    testing::TempFolder folder;
    // Reading a folder fails at the first read on this system.
    std::FILE* file = std::fopen(folder.path().string().c_str(), "rb");
    if (file == nullptr) GTEST_SKIP() << "a folder cannot be opened as a file here";
    LineReader reader(file, folder.path().string(), 16);
    try {
        reader.AtEnd();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 75);
    }
    std::fclose(file);
}

}  // namespace
}  // namespace logpellmark
