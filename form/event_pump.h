// The yield hook of a run started from the window: lets the window handle its pending events
// every few milliseconds, however often the run yields, so that it stays live at full speed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class EventPump {
public:
    using Clock = std::chrono::steady_clock;

    // A run's yields come after records of a hundred bytes or so, and at every block of a
    // line that runs on past one: the clock is read after this many bytes read too.
    static constexpr std::uint64_t kBytesPerCheck = std::uint64_t{1} << 20;

    // Calls `pump` at most once per `period`; the clock is read only every `callsPerCheck`
    // yields, or once `bytesRead` (the run's count, when given) has grown by kBytesPerCheck
    // since the last look, so a yield that pumps nothing costs a counter step.
    explicit EventPump(std::function<void()> pump,
                       std::chrono::milliseconds period = std::chrono::milliseconds(10),
                       unsigned callsPerCheck = 256, const std::uint64_t* bytesRead = nullptr);

    void operator()()
    {
        if (++calls_ < callsPerCheck_
            && (bytesRead_ == nullptr || *bytesRead_ - bytesAtCheck_ < kBytesPerCheck))
            return;
        calls_ = 0;
        if (bytesRead_ != nullptr)
            bytesAtCheck_ = *bytesRead_;
        checkClock();
    }

private:
    void checkClock();

    std::function<void()> pump_;
    Clock::duration period_;
    unsigned callsPerCheck_;
    unsigned calls_ = 0;
    Clock::time_point lastPump_;
    const std::uint64_t* bytesRead_;
    std::uint64_t bytesAtCheck_ = 0;
};
