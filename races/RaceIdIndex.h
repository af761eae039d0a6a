#pragma once

#include "service/models/ResRaceLive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where each match id is first held in a list of matches, and the ids added after it, for the
// live list's merge of a tick: a table open addressed by the ids' hashes, whose keys are views of
// the matches' own id texts (so nothing is copied or allocated per match; the matches must outlive
// the index's use) and of the ids added.
class RaceIdIndex {
public:
    using Races = std::vector<std::shared_ptr<ResRaceLive>>;
    // Indexes `held`, with room for `more` ids added.
    void index(const Races& held, size_t more);
    std::optional<size_t> find(std::string_view id) const;
    // Adds an id at `position`; false (adding nothing) when it is there already.
    bool add(const std::string& id, size_t position);

private:
    struct Key {
        std::string_view id;
        size_t position;
    };
    size_t slotOf(std::string_view id) const;
    // A first key wins: a later equal one is not stored.
    void insert(std::string_view id, size_t position);

    std::vector<Key> m_keys;
    // Positions in m_keys plus one (0: free); a power of two at least twice the keys it is made for.
    std::vector<uint32_t> m_slots;
    // The ids added (their texts are the keys' views), reserved so that they never move.
    std::vector<std::string> m_added;
};
