// The companion's progress line on standard error: bytes done, a bar, rate, time left and
// records copied, fitted to the terminal's width and redrawn in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "extract_run.h"

namespace logpellmark {

// The progress line for a run `seconds` old, at most `columns` - 1 characters long (a line
// that fills the last column makes some terminals wrap). `total` is the log's size when known.
std::string ProgressLine(const ExtractProgress& progress, std::optional<std::uint64_t> total,
                         double seconds, int columns);

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;
    // Where the bar is drawn: the terminal's width now (none: unknown), and a writer.
    struct Terminal {
        std::function<std::optional<int>()> width;
        std::function<void(std::string_view)> write;
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
    };

    ProgressBar(std::optional<std::uint64_t> total, Terminal terminal);

    // Redraws the line, at most five times a second, and not at all in a run's first half
    // second: a short run ends with its summary alone.
    void Update(const ExtractProgress& progress);

    // Takes the line away, leaving the cursor at its start for what is written next.
    void Clear();

private:
    void Draw(const std::string& line, int columns);

    std::optional<std::uint64_t> total_;
    Terminal terminal_;
    Clock::time_point started_;
    Clock::time_point lastDrawn_;
    unsigned calls_ = 0;
    std::size_t shown_ = 0;  // characters of the line on the screen
};

}  // namespace logpellmark
