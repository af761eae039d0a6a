#pragma once

#include <atomic>
#include <memory>

namespace kit {

// Wall-clock time in seconds since 1970 (UTC), with fractions. The process has one current clock,
// read by the run loop's timers and by the date helpers; tests install a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    // The current clock; the system clock unless another was installed.
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    // Installs a clock; nullptr restores the system clock.
    static void setCurrent(std::shared_ptr<Clock>);
};

class SystemClock final : public Clock {
public:
    double now() const override;
};

// A clock that only moves when told. The run loop's advance() moves it timer by timer.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1'700'000'000.0)
        : m_now(start)
    {
    }
    double now() const override { return m_now.load(); }
    void set(double t) { m_now.store(t); }

private:
    std::atomic<double> m_now;
};

}
