// The companion's progress line on standard error: bytes done, rate and time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "extract_run.h"

namespace logpellmark {

// Draws a progress line on standard error, at most a few times a second.
class ProgressBar {
public:
    explicit ProgressBar(std::optional<std::uintmax_t> total) : total_(total) {}

    // Redraws the line; `final` draws it once more whatever the time and ends it.
    void Update(const ExtractProgress& progress, bool final = false);

private:
    using Clock = std::chrono::steady_clock;
    std::optional<std::uintmax_t> total_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastDrawn_ = started_;
    unsigned calls_ = 0;
};

}  // namespace logpellmark
