/*
 * Admits or refuses a share of one atomic byte count, without a lock.
 */
#include "standin/ByteBudget.h"

namespace standin {

bool ByteBudget::take(std::size_t bytes, std::size_t whole)
{
    const std::size_t limit = whole <= SmallShare ? m_limit : m_largeLimit;
    std::size_t held = m_held.load(std::memory_order_relaxed);
    do {
        // Tested by subtraction so that no sum overflows; add() may have pushed the count past the
        // limit.
        if (held > limit || bytes > limit - held)
            return false;
    } while (!m_held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

} // namespace standin
