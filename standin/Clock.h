#pragma once

#include <chrono>
#include <mutex>

namespace standin {

// The stand-in's time, in seconds since 1970 (UTC, no time-zone shift). Three modes:
// - real: the system clock;
// - accelerated: starts at the system clock's now and runs `factor` times faster;
// - stepped: stands still at a given time and moves only by step() (tests).
// Thread-safe: handlers read it on the server's threads while tests step it.
class Clock {
public:
    // The system clock, run `factor` times faster from now (1 = real time).
    static Clock real(double factor = 1.0);
    // A clock that stands at `start` until stepped.
    static Clock stepped(double start);

    Clock(const Clock&);
    Clock& operator=(const Clock&);

    double now() const;
    // Moves the clock forward (or back with a negative value) by `seconds`, in every mode.
    void step(double seconds);
    // Sets the time; a running clock goes on from there at its factor.
    void set(double secondsSince1970);
    bool isStepped() const { return m_stepped; }
    double factor() const { return m_factor; }

private:
    Clock(bool stepped, double factor, double start);

    mutable std::mutex m_mutex;
    bool m_stepped = false;
    double m_factor = 1.0;
    // The time at m_origin; a running clock adds elapsed steady time times m_factor.
    double m_base = 0;
    std::chrono::steady_clock::time_point m_origin = std::chrono::steady_clock::now();
};

} // namespace standin
