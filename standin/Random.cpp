/*
 * Each draw steps one 64-bit state by a fixed amount and scrambles a copy, so a result depends
 * only on the seed and the count of draws before it.
 */
#include "standin/Random.h"

namespace standin {

Random::Random(std::uint64_t seed, std::string_view part)
    : m_state(seed)
{
    // FNV-1a of the part's name, mixed into the seed.
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : part) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    m_state ^= hash;
}

std::uint64_t Random::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int64_t Random::between(std::int64_t low, std::int64_t high)
{
    if (high <= low)
        return low;
    // between(3, 7) has span 5: 3 plus 0 to 4.
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next() % span);
}

double Random::unit()
{
    // The top 53 bits, scaled by 2^-53, fit a double exactly and stay below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace standin
