/*
 * Holds the process's current clock in one shared slot, read and replaced under a mutex.
 */
#include "kit/base/Clock.h"

#include <chrono>
#include <mutex>

namespace kit {

namespace {
std::mutex g_clockMutex;
std::shared_ptr<Clock>& currentClockSlot()
{
    // Created on first use, so a clock is there even before any setCurrent().
    static std::shared_ptr<Clock> slot = std::make_shared<SystemClock>();
    return slot;
}
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::current()
{
    return *currentShared();
}

std::shared_ptr<Clock> Clock::currentShared()
{
    std::lock_guard lock(g_clockMutex);
    // The returned copy keeps its clock alive if setCurrent() replaces it meanwhile.
    return currentClockSlot();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(g_clockMutex);
    currentClockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}
