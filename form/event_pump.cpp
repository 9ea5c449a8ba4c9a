// The throttled yield hook: the slow path that reads the clock and pumps events.
#include "event_pump.h"

#include <utility>

EventPump::EventPump(std::function<void()> pump, std::chrono::milliseconds period,
                     unsigned callsPerCheck, const std::uint64_t* bytesRead)
    : pump_(std::move(pump)), period_(period), callsPerCheck_(callsPerCheck ? callsPerCheck : 1),
      lastPump_(Clock::now()), bytesRead_(bytesRead)
{
}

void EventPump::checkClock()
{
    const Clock::time_point now = Clock::now();
    if (now - lastPump_ < period_)
        return;
    lastPump_ = now;
    pump_();
}
