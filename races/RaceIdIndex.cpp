/*
 * Maps match ids to list positions by hashing with linear probing: m_slots leads to m_keys, whose
 * texts are only viewed. index() must run before find() or add(), and no more than the announced
 * ids may be added.
 */
#include "races/RaceIdIndex.h"

#include <functional>

void RaceIdIndex::index(const Races& held, size_t more)
{
    m_keys.clear();
    m_added.clear();
    m_added.reserve(more);
    size_t size = 16;
    // Keeps at least half the slots free, so a probe ends at a free one: 20 held and 5 more need
    // 50, giving 64.
    while (size < (held.size() + more) * 2)
        size *= 2;
    m_slots.assign(size, 0);
    m_keys.reserve(held.size() + more);
    for (size_t i = 0; i < held.size(); ++i) {
        if (auto id = held[i] ? held[i]->idView() : std::nullopt)
            insert(*id, i);
    }
}

std::optional<size_t> RaceIdIndex::find(std::string_view id) const
{
    // The mask wraps the probe: in 16 slots, 15 is followed by 0.
    for (size_t at = slotOf(id);; at = (at + 1) & (m_slots.size() - 1)) {
        if (m_slots[at] == 0)
            return std::nullopt;
        const Key& key = m_keys[m_slots[at] - 1];
        if (key.id == id)
            return key.position;
    }
}

bool RaceIdIndex::add(const std::string& id, size_t position)
{
    if (find(id))
        return false;
    m_added.push_back(id);
    insert(m_added.back(), position);
    return true;
}

size_t RaceIdIndex::slotOf(std::string_view id) const
{
    return std::hash<std::string_view>()(id) & (m_slots.size() - 1);
}

void RaceIdIndex::insert(std::string_view id, size_t position)
{
    size_t at = slotOf(id);
    for (; m_slots[at] != 0; at = (at + 1) & (m_slots.size() - 1)) {
        if (m_keys[m_slots[at] - 1].id == id)
            return;
    }
    m_keys.push_back({ id, position });
    m_slots[at] = static_cast<uint32_t>(m_keys.size());
}
