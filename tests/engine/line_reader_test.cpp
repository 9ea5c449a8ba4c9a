// Line framing: every line ending, endings split across blocks, and lines longer than a block.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "failure.h"
#include "line_reader.h"
#include "test_files.h"

namespace logpellmark {
namespace {

using Lines = std::vector<std::string>;

// Walks the log as the run does, keeping the line before the next at hand across reads (its
// bytes are checked after each read), and returns every line; `holdsWord`, when given, gets
// the reader's answer for `word` at each line.
Lines ReadAll(const std::string& bytes, std::size_t blockSize, std::string_view word = {},
              std::vector<bool>* holdsWord = nullptr) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "log", bytes);
    std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
    LineReader reader(file, "log", blockSize, word);
    Lines lines;
    std::size_t next = 0;
    std::size_t lastStart = 0;  // where the last line read starts
    for (;;) {
        const LineReader::LineEnds found = reader.FindMore();
        if (found.count == 0) {
            const std::size_t keepFrom = lines.empty() ? next : lastStart;
            if (!reader.Read(keepFrom, next)) break;
            lastStart -= keepFrom;
            if (!lines.empty()) {
                EXPECT_EQ(std::string(reader.Data() + lastStart, lines.back().size()), lines.back())
                    << "a kept line moved wrongly, block " << blockSize;
            }
            continue;
        }
        for (std::size_t i = 0; i < found.count; ++i) {
            const std::size_t end = LineReader::Place(found.ends[i]) + found.offset;
            lines.emplace_back(reader.Data() + next, end - next);
            if (holdsWord != nullptr) holdsWord->push_back(LineReader::HoldsWord(found.ends[i]));
            lastStart = next;
            next = reader.NextStart(end);
        }
    }
    EXPECT_EQ(reader.BytesBefore(next), bytes.size());
    std::fclose(file);
    return lines;
}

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
        // More line ends in a block than the reader first makes room for.
        {"a line end at every byte", std::string(10000, '\n'), Lines(10000, "")},
        {"CR LF pairs only", [] {
             std::string pairs;
             for (int i = 0; i < 5000; ++i) pairs += "\r\n";
             return pairs;
         }(), Lines(5000, "")},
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

// With the run's own block size the blocks are read ahead, and a block's buffers start out in
// memory the slots share: lists of ends and buffers that outgrow it move out of it, each over
// several blocks and with the slots taking turns.
TEST(LineReader, GrowsItsBuffersAtTheUsualBlockSize) {
    constexpr std::size_t kBlock = LineReader::kDefaultBlockSize;
    const auto repeated = [](std::string_view piece, std::size_t times) {
        std::string bytes;
        for (std::size_t i = 0; i < times; ++i) bytes += piece;
        return bytes;
    };
    const std::string longLine(2 * kBlock + 12345, 'x');
    Lines shortThenLong(kBlock, "ab");
    shortThenLong.push_back(longLine);
    shortThenLong.insert(shortThenLong.end(), kBlock, "");
    shortThenLong.push_back(longLine);
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"a line end at every byte", std::string(3 * kBlock + 7, '\n'), Lines(3 * kBlock + 7, "")},
        {"CR LF pairs only", repeated("\r\n", 2 * kBlock), Lines(2 * kBlock, "")},
        {"lines longer than the block among short ones",
         repeated("ab\n", kBlock) + longLine + "\r\n" + std::string(kBlock, '\r') + longLine,
         shortThenLong},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.bytes, kBlock), c.expected) << c.name;
}

// The word is looked for while line ends are found, across blocks and 64-byte pieces: every
// answer must equal a plain search of the line.
TEST(LineReader, FindsTheWatchedWordWhereverItStands) {
    std::mt19937 random(7);
    const std::vector<std::string> pieces{"S", "T", "A", "R", "ST", "STAR", "START", "1",
                                          "xxxxxxxxxx", "\r", "\n", "\r\n"};
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes += pieces[random() % pieces.size()];
    // Long lines, one with the word only at its very end, one without it at all, and a last
    // line without an ending that holds it.
    bytes += "\n" + std::string(70000, 'S') + "START\r\n" + std::string(70000, 'T') + "\nSTART";
    for (const std::size_t block : {16u, 17u, 100u, 4096u, 1u << 20}) {
        std::vector<bool> holdsWord;
        const Lines lines = ReadAll(bytes, block, "START", &holdsWord);
        ASSERT_EQ(holdsWord.size(), lines.size());
        int withWord = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool expected = lines[i].find("START") != std::string::npos;
            ASSERT_EQ(holdsWord[i], expected)
                << "block " << block << ", line " << i << ": " << lines[i].substr(0, 80);
            withWord += expected;
        }
        EXPECT_GT(withWord, 1000);
        EXPECT_TRUE(holdsWord.back());
    }
}

TEST(LineReader, ReportsAReadFailure) {
    testing::TempFolder folder;
    // Reading a folder fails at the first read on this system.
    std::FILE* file = std::fopen(folder.path().string().c_str(), "rb");
    if (file == nullptr) GTEST_SKIP() << "a folder cannot be opened as a file here";
    LineReader reader(file, folder.path().string(), 16);
    try {
        std::size_t next = 0;
        reader.Read(0, next);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 75);
    }
    std::fclose(file);
}

// Giving up the line not yet ended: what is read of it afterwards starts the data, and the
// first end found ends it, also across blocks and at a last line without an ending.
TEST(LineReader, DropsTheLineNotYetEndedWhenAsked) {
    const std::string longLine(1000, 'x');
    for (const std::string& tail : {std::string("\r\nnext\r\n"), std::string()}) {
        SCOPED_TRACE(tail.empty() ? "last line without ending" : "lines after it");
        testing::TempFolder folder;
        testing::WriteFile(folder / "log", "first\r\n" + longLine + tail);
        std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
        LineReader reader(file, "log", 64);
        Lines lines;
        std::size_t next = 0;
        std::size_t dropped = 0;
        bool dropping = false;
        for (;;) {
            const LineReader::LineEnds found = reader.FindMore();
            if (found.count == 0) {
                // Once the long line is under way, give up its bytes at every read.
                dropping = dropping || (!lines.empty() && reader.End() > next);
                if (dropping) dropped += reader.End() - next;
                if (!reader.Read(dropping ? reader.End() : next, next)) break;
                continue;
            }
            for (std::size_t i = 0; i < found.count; ++i) {
                const std::size_t end = LineReader::Place(found.ends[i]) + found.offset;
                if (dropping) {
                    lines.push_back("dropped " + std::to_string(dropped + end - next));
                    dropping = false;
                } else {
                    lines.emplace_back(reader.Data() + next, end - next);
                }
                next = reader.NextStart(end);
            }
        }
        std::fclose(file);
        Lines expected = {"first", "dropped 1000"};
        if (!tail.empty()) expected.push_back("next");
        EXPECT_EQ(lines, expected);
    }
}

// A file found shorter at its end than it was when reading began fails (62); one that grew
// or simply ends does not.
TEST(LineReader, FailsWhenTheFileWasCutWhileRead) {
    testing::TempFolder folder;
    const std::string bytes(4096, 'a');
    const struct {
        const char* name;
        std::uintmax_t cutTo;  // after the first block is read; the file is 4096 bytes
        bool fails;
    } cases[] = {
        {"cut behind the reader", 10, true},
        {"cut ahead of the reader", 1000, true},
        {"not cut", 4096, false},
        {"grown", 8192, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteFile(folder / "log", bytes);
        std::FILE* file = std::fopen((folder / "log").string().c_str(), "rb");
        LineReader reader(file, "log", 256);
        std::size_t next = 0;
        ASSERT_TRUE(reader.Read(0, next));
        std::filesystem::resize_file(folder / "log", c.cutTo);
        int number = 0;
        try {
            while (reader.Read(reader.End(), next)) {
            }
        } catch (const Failure& failure) {
            number = failure.number();
            EXPECT_EQ(failure.description(),
                      "Input past end of file: log became shorter while it was read");
        }
        EXPECT_EQ(number, c.fails ? 62 : 0);
        std::fclose(file);
    }
}

}  // namespace
}  // namespace logpellmark
