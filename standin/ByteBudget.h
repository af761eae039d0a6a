#pragma once

#include <atomic>
#include <cstddef>

namespace standin {

// One bound on the bytes the HTTP front holds for all connections together: the bodies of requests
// being read and the answers not yet sent. A share is taken before the bytes are held and given
// back when they go; a share that does not fit is refused, and the front then answers 503 and ends
// the connection rather than grow. Any thread.
class ByteBudget {
public:
    explicit ByteBudget(std::size_t limit)
        : m_limit(limit)
    {
    }
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // Takes `bytes` when they fit under the limit with what is held; false, taking nothing, when
    // they do not.
    bool take(std::size_t bytes);
    // Gives back bytes taken before.
    void give(std::size_t bytes) { m_held.fetch_sub(bytes, std::memory_order_relaxed); }
    std::size_t held() const { return m_held.load(std::memory_order_relaxed); }
    std::size_t limit() const { return m_limit; }

private:
    const std::size_t m_limit;
    std::atomic<std::size_t> m_held = 0;
};

} // namespace standin
