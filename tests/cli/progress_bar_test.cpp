// The progress line: it fits the terminal's width, follows a change of width, is redrawn in
// place over what it drew before, waits half a second before it shows, and is taken away.
#include <gtest/gtest.h>

#include <string>

#include "progress_bar.h"

namespace logpellmark {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = 1 << 20;

TEST(ProgressLine, FitsEveryWidthKeepingWhatMattersMost) {
    const ExtractProgress progress{13 * kMiB + kMiB / 2, 1284};
    const struct {
        int columns;
        std::string expected;
    } cases[] = {
        // The old line was about 88 characters: at 80 columns it wrapped at every update.
        {80, "13.5 MiB / 200.0 MiB [#................]  6%  1284 copied  4.5 MiB/s  0:41 left"},
        {100, "13.5 MiB / 200.0 MiB [##...................................]  6%  1284 copied  "
              "4.5 MiB/s  0:41 left"},
        {140, "13.5 MiB / 200.0 MiB [###.....................................]  6%  1284 copied  "
              "4.5 MiB/s  0:41 left"},
        {60, "13.5 MiB / 200.0 MiB  6%  1284 copied  4.5 MiB/s  0:41 left"},
        {40, "13.5 MiB / 200.0 MiB  6%  1284 copied"},
        {12, "13.5 MiB / "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        const std::string line = ProgressLine(progress, 200 * kMiB, 3.0, c.columns);
        EXPECT_EQ(line, c.expected);
        EXPECT_LT(line.size(), static_cast<std::size_t>(c.columns));
    }
    // A log of unknown size (standard input) has no bar, share or time left.
    EXPECT_EQ(ProgressLine(progress, std::nullopt, 3.0, 80), "13.5 MiB  1284 copied  4.5 MiB/s");
    EXPECT_EQ(ProgressLine({200 * kMiB, 7}, 200 * kMiB, 2.0, 80),
              "200.0 MiB / 200.0 MiB [###############]  100%  7 copied  100.0 MiB/s  0:00 left");
}

// A terminal of the test's own: a clock it moves, a width it sets, and what was written.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBar Bar(std::optional<std::uint64_t> total = 200 * kMiB) {
        return ProgressBar(total, {[this] { return width_; },
                                   [this](std::string_view text) { written_ += text; },
                                   [this] { return now_; }});
    }
    // One update as the run makes them: the bar looks at the clock every 256th.
    void Update(ProgressBar& bar, const ExtractProgress& progress) {
        for (int i = 0; i < 256; ++i) bar.Update(progress);
    }
    // What the terminal shows on its last line after everything written, with "\r" going
    // back to the line's start and later characters writing over earlier ones.
    std::string Screen() const {
        std::string line;
        std::size_t column = 0;
        for (const char c : written_) {
            if (c == '\r') {
                column = 0;
                continue;
            }
            if (column < line.size()) {
                line[column] = c;
            } else {
                line += c;
            }
            ++column;
        }
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }

    std::optional<int> width_ = 80;
    std::string written_;
    ProgressBar::Clock::time_point now_{};
};

TEST_F(ProgressBarTest, ShortRunsDrawNothing) {
    ProgressBar bar = Bar(1536);
    now_ += 450ms;
    Update(bar, {1536, 1});
    bar.Clear();
    EXPECT_EQ(written_, "");
}

TEST_F(ProgressBarTest, RedrawsOneLineInPlaceAndTakesItAway) {
    width_ = 120;  // wider than the line needs: its length changes with its numbers
    ProgressBar bar = Bar();
    now_ += 600ms;
    Update(bar, {100 * kMiB, 12345678});
    const std::string first = ProgressLine({100 * kMiB, 12345678}, 200 * kMiB, 0.6, 120);
    EXPECT_EQ(written_, "\r" + first);

    // Too soon for another drawing.
    now_ += 100ms;
    Update(bar, {110 * kMiB, 12345679});
    EXPECT_EQ(written_, "\r" + first);

    // A shorter line leaves nothing of the longer one behind (it used to, at 100 columns).
    now_ += 200ms;
    Update(bar, {150 * kMiB, 1});
    const std::string second = ProgressLine({150 * kMiB, 1}, 200 * kMiB, 0.9, 120);
    ASSERT_LT(second.size(), first.size());
    EXPECT_EQ(Screen(), second);
    EXPECT_EQ(written_.find('\n'), std::string::npos);

    // The summary replaces the line.
    bar.Clear();
    EXPECT_EQ(Screen(), "");
    EXPECT_EQ(written_.back(), '\r');

    // The terminal narrowed: the next line is fitted to it, and so is what clears the old one.
    width_ = 40;
    now_ += 200ms;
    Update(bar, {160 * kMiB, 2});
    now_ += 200ms;
    Update(bar, {170 * kMiB, 2});
    const std::string last = written_.substr(written_.rfind('\r'));
    EXPECT_LE(last.size(), 40u);
    EXPECT_EQ(last.substr(0, last.find_last_not_of(' ') + 1),
              "\r" + ProgressLine({170 * kMiB, 2}, 200 * kMiB, 1.5, 40));
}

TEST_F(ProgressBarTest, UnknownWidthIsTakenAsEightyColumns) {
    width_ = std::nullopt;
    ProgressBar bar = Bar();
    now_ += 1s;
    Update(bar, {50 * kMiB, 3});
    EXPECT_EQ(written_, "\r" + ProgressLine({50 * kMiB, 3}, 200 * kMiB, 1.0, 80));
}

}  // namespace
}  // namespace logpellmark
