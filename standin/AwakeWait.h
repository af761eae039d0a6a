#pragma once

#include <chrono>

namespace standin {

// Waits awake, for at most `awake`, until `done()`; whether it is. For waits of microseconds on
// another thread: on a loaded machine a thread put to sleep waits long to be run again once woken.
// The clock is read every few turns only, as reading it costs more than a turn.
template<typename Done>
bool waitAwake(std::chrono::microseconds awake, Done done)
{
    constexpr int TurnsBetweenClockReadings = 16;
    auto until = std::chrono::steady_clock::now() + awake;
    for (;;) {
        for (int turn = 0; turn < TurnsBetweenClockReadings; ++turn) {
            if (done())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return done();
    }
}

} // namespace standin
