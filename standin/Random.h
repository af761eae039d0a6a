#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace standin {

// A small deterministic generator (splitmix64) for the sample data: the same seed gives the same
// world on every platform and library, which the standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    // A generator for one part of the world, so adding draws in one part leaves the others alone.
    Random(std::uint64_t seed, std::string_view part);

    std::uint64_t next();
    // A whole number in [low, high] (both included); low when high < low.
    std::int64_t between(std::int64_t low, std::int64_t high);
    // A number in [0, 1).
    double unit();
    bool chance(double probability) { return unit() < probability; }
    template<typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::uint64_t m_state = 0;
};

} // namespace standin
