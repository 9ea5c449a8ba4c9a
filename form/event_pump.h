// The yield hook of a run started from the window: lets the window handle its pending events
// every few milliseconds, however often the run yields, so that it stays live at full speed.
#pragma once

#include <chrono>
#include <functional>

class EventPump {
public:
    using Clock = std::chrono::steady_clock;

    // Calls `pump` at most once per `period`; the clock is read only every `callsPerCheck`
    // yields, so a yield that pumps nothing costs a counter step.
    explicit EventPump(std::function<void()> pump,
                       std::chrono::milliseconds period = std::chrono::milliseconds(10),
                       unsigned callsPerCheck = 256);

    void operator()()
    {
        if (++calls_ < callsPerCheck_)
            return;
        calls_ = 0;
        checkClock();
    }

private:
    void checkClock();

    std::function<void()> pump_;
    Clock::duration period_;
    unsigned callsPerCheck_;
    unsigned calls_ = 0;
    Clock::time_point lastPump_;
};
