#pragma once

#include <atomic>
#include <cstddef>

namespace standin {

// One bound on the bytes the HTTP front holds for all connections together: the bodies of requests
// as far as they have come and the answers not yet sent. A share is taken before the bytes are held
// and given back when they go; a share that does not fit is refused, and the front then answers 503
// and ends the connection rather than grow. A part of the budget (an eighth) is kept for what is
// small, an answer or a body of at most SmallShare bytes, so that large bodies and answers, however
// many, never keep a small call out. Any thread.
class ByteBudget {
public:
    // What counts as small: a form, a sign-in, most answers.
    static constexpr std::size_t SmallShare = 64 * 1024;

    explicit ByteBudget(std::size_t limit)
        : m_limit(limit)
        , m_largeLimit(limit - limit / 8)
    {
    }
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // Takes `bytes` of something `whole` bytes long in all so far (a body as far as it has come, an
    // answer) when they fit with what is held: under the whole limit when it is small, else under
    // the part large things may take. False, taking nothing, when they do not.
    bool take(std::size_t bytes, std::size_t whole);
    // Takes `bytes` whatever is held: the answer of a call that made a change, which is never
    // refused (it is small).
    void add(std::size_t bytes) { m_held.fetch_add(bytes, std::memory_order_relaxed); }
    // Gives back bytes taken before.
    void give(std::size_t bytes) { m_held.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    const std::size_t m_limit;
    const std::size_t m_largeLimit;
    std::atomic<std::size_t> m_held = 0;
};

} // namespace standin
