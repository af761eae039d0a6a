#pragma once

#include "kit/base/JsonValue.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

// Finds a fixed set of keys of one JSON object in a single pass over its members, for models that
// read many keys of which an answer sends few: the live feed's odds records are asked for two
// dozen long keys and hold five short ones. Each key gives what BaseResponse::find() gives: the
// last member with that key, null when there is none or its value is null. Keys are matched by
// length first, so a member whose length no key has costs one table read. An empty key is never
// found.
template<size_t N>
class KeyLookup {
public:
    static_assert(N <= 64);
    static constexpr size_t maxKeySize = 63;

    // `keys` must outlive the lookup (string literals do).
    constexpr explicit KeyLookup(const std::array<std::string_view, N>& keys)
        : m_keys(keys)
    {
        for (size_t i = 0; i < N; ++i) {
            if (!keys[i].empty() && keys[i].size() <= maxKeySize)
                m_bySize[keys[i].size()] |= uint64_t(1) << i;
        }
    }

    std::array<const kit::JsonValue*, N> find(const kit::JsonValue& dictionary) const
    {
        std::array<const kit::JsonValue*, N> found {};
        if (!dictionary.isObject())
            return found;
        for (auto member = dictionary.begin(), last = dictionary.end(); member != last; ++member) {
            const std::string_view key = member.key();
            if (key.empty() || key.size() > maxKeySize)
                continue;
            for (uint64_t candidates = m_bySize[key.size()]; candidates; candidates &= candidates - 1) {
                const size_t i = static_cast<size_t>(std::countr_zero(candidates));
                if (sameKey(m_keys[i], key)) {
                    found[i] = &*member;
                    break;
                }
            }
        }
        for (auto& value : found) {
            if (value && value->isNull())
                value = nullptr;
        }
        return found;
    }

private:
    // Compared inline: keys are a few bytes, equal in length already.
    static bool sameKey(std::string_view wanted, std::string_view key)
    {
        for (size_t at = 0; at < key.size(); ++at) {
            if (wanted[at] != key[at])
                return false;
        }
        return true;
    }

    std::array<std::string_view, N> m_keys;
    std::array<uint64_t, maxKeySize + 1> m_bySize {};
};

// The keys of `first` followed by those of `second`, for a lookup that reads a base form's keys and
// a derived form's in one pass.
template<size_t A, size_t B>
constexpr std::array<std::string_view, A + B> joinKeys(const std::array<std::string_view, A>& first, const std::array<std::string_view, B>& second)
{
    std::array<std::string_view, A + B> keys {};
    for (size_t i = 0; i < A; ++i)
        keys[i] = first[i];
    for (size_t i = 0; i < B; ++i)
        keys[A + i] = second[i];
    return keys;
}
