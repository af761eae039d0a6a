#pragma once

#include <chrono>

#include <sched.h>

namespace standin {

// Waits awake, for at most `awake`, until `done()`; whether it is. For waits of microseconds on
// another thread: on a loaded machine a thread put to sleep waits long to be run again once woken.
// Every few turns the processor is offered to any other thread ready to run on it (the one being
// waited for, or a call's thread just woken by its client): a waiter that kept it would delay the
// very work it waits for, as a busy stand-in has more threads ready than processors. The clock is
// read every few turns only, as reading it costs more than a turn.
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
        sched_yield();
        if (std::chrono::steady_clock::now() >= until)
            return done();
    }
}

} // namespace standin
