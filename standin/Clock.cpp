/*
 * Computes the time from a base, plus, unless stepped, the steady time since an origin multiplied
 * by the factor. One mutex guards base and origin, so that now() never sees half a change.
 */
#include "standin/Clock.h"

namespace standin {

namespace {
double systemNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
} // namespace

Clock::Clock(bool stepped, double factor, double start)
    : m_stepped(stepped)
    , m_factor(factor > 0 ? factor : 1.0)
    , m_base(start)
{
}

Clock Clock::real(double factor)
{
    return Clock(false, factor, systemNow());
}

Clock Clock::stepped(double start)
{
    return Clock(true, 1.0, start);
}

Clock::Clock(const Clock& other)
{
    std::lock_guard lock(other.m_mutex);
    m_stepped = other.m_stepped;
    m_factor = other.m_factor;
    m_base = other.m_base;
    m_origin = other.m_origin;
}

Clock& Clock::operator=(const Clock& other)
{
    // Locking the same mutex twice would be undefined; two different clocks are locked together,
    // without deadlock if assigned both ways at once.
    if (this == &other)
        return *this;
    std::scoped_lock lock(m_mutex, other.m_mutex);
    m_stepped = other.m_stepped;
    m_factor = other.m_factor;
    m_base = other.m_base;
    m_origin = other.m_origin;
    return *this;
}

double Clock::now() const
{
    std::lock_guard lock(m_mutex);
    if (m_stepped)
        return m_base;
    // With base 1000 and factor 60, 2 seconds after the origin give 1120.
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
    return m_base + elapsed * m_factor;
}

void Clock::step(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_base += seconds;
}

void Clock::set(double secondsSince1970)
{
    std::lock_guard lock(m_mutex);
    m_base = secondsSince1970;
    // Without a new origin, the time elapsed before the call would be added to the new base.
    m_origin = std::chrono::steady_clock::now();
}

} // namespace standin
