#include "service/models/LiveRaceRecords.h"

#include "kit/base/JsonValue.h"
#include "service/models/ResRaceLive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A row's content hashed eight bytes at a time (a row is several hundred bytes).
uint64_t hashOf(std::string_view content)
{
    uint64_t h = content.size() * 0x9E3779B97F4A7C15ULL;
    size_t at = 0;
    for (; at + 8 <= content.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, content.data() + at, sizeof word);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, content.data() + at, content.size() - at);
    h = (h ^ tail) * 0x94D049BB133111EBULL;
    return h ^ (h >> 29);
}

// What a row's key begins with: its text as sent follows, or its content (appendContent()).
constexpr char liveRaceRecordsBySource = 's';
constexpr char liveRaceRecordsByContent = 'c';

}

// The rows of one answer in the order read, each with its key (its text or content) (shared with the next answer's
// rows where that sends the row unchanged) and its record. An index of them by content is made
// only when a reading asks for it: an answer that sends its rows in the order of the one before
// finds each where it stood.
struct LiveRaceRecords::Rows {
    struct Row {
        std::shared_ptr<const std::string> content;
        std::shared_ptr<ResRaceLive> record;
        bool finished = false;
        // Where the parts of a row known by its text stand in it (ResRaceLive::Part): offset and
        // length in the text, 0 0 for none.
        std::array<std::pair<uint32_t, uint32_t>, ResRaceLive::PartCount> parts {};
    };
    std::vector<Row> rows;

    const Row* find(std::string_view content) const
    {
        std::call_once(m_indexed, [this] { index(); });
        const size_t mask = m_slots.size() - 1;
        const uint64_t hash = hashOf(content);
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            uint32_t slot = m_slots[at];
            if (slot == 0)
                return nullptr;
            const Row& row = rows[slot - 1];
            if (m_hashes[slot - 1] == hash && *row.content == content)
                return &row;
        }
    }

    // A record read from a row that sent `part` with the text `text`, or null.
    const ResRaceLive* recordSending(ResRaceLive::Part part, std::string_view text) const
    {
        std::call_once(m_partsIndexed, [this] { indexParts(); });
        if (m_partSlots.empty())
            return nullptr;
        const size_t mask = m_partSlots.size() - 1;
        const uint64_t hash = partHash(part, text);
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const PartSlot& slot = m_partSlots[at];
            if (slot.row == 0)
                return nullptr;
            if (slot.hash == hash && slot.part == part && partText(rows[slot.row - 1], part) == text)
                return rows[slot.row - 1].record.get();
        }
    }

    // The record of the row of the match `id`: the first such row.
    const Row* findById(std::string_view id) const
    {
        std::call_once(m_idsIndexed, [this] {
            m_ids.reserve(rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                if (auto rowId = rows[i].record->id())
                    m_ids.emplace(std::move(*rowId), i);
            }
        });
        auto found = m_ids.find(std::string(id));
        return found == m_ids.end() ? nullptr : &rows[found->second];
    }

    // The text of a part of a row known by its text (empty for none).
    static std::string_view partText(const Row& row, size_t part)
    {
        const std::string_view key = *row.content;
        const auto [offset, length] = row.parts[part];
        if (length == 0 || key.empty() || key.front() != liveRaceRecordsBySource || 1 + size_t(offset) + length > key.size())
            return {};
        return key.substr(1 + offset, length);
    }

private:
    static uint64_t partHash(size_t part, std::string_view text) { return hashOf(text) + part * 0x9E3779B97F4A7C15ULL; }

    void indexParts() const
    {
        size_t count = 0;
        for (const Row& row : rows) {
            for (size_t part = 0; part < ResRaceLive::PartCount; ++part)
                count += row.parts[part].second > 0;
        }
        if (count == 0)
            return;
        size_t size = 16;
        while (size < count * 2)
            size *= 2;
        m_partSlots.assign(size, {});
        const size_t mask = size - 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t part = 0; part < ResRaceLive::PartCount; ++part) {
                const std::string_view text = partText(rows[i], part);
                if (text.empty())
                    continue;
                const uint64_t hash = partHash(part, text);
                size_t at = hash & mask;
                while (m_partSlots[at].row != 0) {
                    const PartSlot& taken = m_partSlots[at];
                    // A text sent before by an earlier row: that row's record gives it.
                    if (taken.hash == hash && taken.part == part && partText(rows[taken.row - 1], part) == text)
                        break;
                    at = (at + 1) & mask;
                }
                if (m_partSlots[at].row == 0)
                    m_partSlots[at] = { hash, static_cast<uint32_t>(i + 1), static_cast<uint32_t>(part) };
            }
        }
    }

    void index() const
    {
        size_t size = 16;
        while (size < rows.size() * 2)
            size *= 2;
        m_slots.assign(size, 0);
        m_hashes.resize(rows.size());
        const size_t mask = size - 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            m_hashes[i] = hashOf(*rows[i].content);
            size_t at = m_hashes[i] & mask;
            while (m_slots[at] != 0)
                at = (at + 1) & mask;
            m_slots[at] = static_cast<uint32_t>(i + 1);
        }
    }

    mutable std::once_flag m_indexed;
    // The hash of each row's content, and positions in `rows` plus one (0: free), a power of two at
    // least twice as many as the rows.
    mutable std::vector<uint64_t> m_hashes;
    mutable std::vector<uint32_t> m_slots;
    // The parts of the rows known by their texts, by hash (row plus one; 0: free), made when first
    // asked.
    struct PartSlot {
        uint64_t hash = 0;
        uint32_t row = 0;
        uint32_t part = 0;
    };
    mutable std::once_flag m_partsIndexed;
    mutable std::vector<PartSlot> m_partSlots;
    // The first row of each match id, made when first asked.
    mutable std::once_flag m_idsIndexed;
    mutable std::unordered_map<std::string, size_t> m_ids;
};

LiveRaceRecords::LiveRaceRecords() = default;
LiveRaceRecords::~LiveRaceRecords() = default;

LiveRaceRecords::Reading::Reading(LiveRaceRecords& records)
    : m_records(records)
    , m_read(std::make_shared<Rows>())
{
    std::lock_guard lock(records.m_mutex);
    m_previous = records.m_rows;
    if (m_previous)
        m_read->rows.reserve(m_previous->rows.size());
}

LiveRaceRecords::Reading::~Reading()
{
    // A reading that read no row (an answer without rows) leaves the rows as they were.
    if (!m_readARow)
        return;
    // Records forgotten meanwhile are not kept.
    std::lock_guard lock(m_records.m_mutex);
    if (!m_records.m_forgotten.empty()) {
        std::erase_if(m_read->rows, [&](const Rows::Row& row) { return m_records.m_forgotten.count(row.record.get()) > 0; });
        m_records.m_forgotten.clear();
    }
    m_records.m_rows = std::move(m_read);
}

size_t LiveRaceRecords::Reading::knownLength(size_t index, std::string_view rest) const
{
    if (!m_previous || index >= m_previous->rows.size())
        return 0;
    const std::string_view key = *m_previous->rows[index].content;
    if (key.empty() || key.front() != liveRaceRecordsBySource)
        return 0;
    const std::string_view text = key.substr(1);
    return rest.starts_with(text) ? text.size() : 0;
}

namespace {

// The key each part that is a member of the row is sent under (ResRaceLive::Part).
constexpr auto liveRaceRecordsPartKeys = [] {
    std::array<std::string_view, ResRaceLive::EventsPart> keys;
    for (size_t part = 0; part < keys.size(); ++part)
        keys[part] = ResRaceLive::memberPartKey(static_cast<ResRaceLive::Part>(part));
    return keys;
}();

}

bool LiveRaceRecords::Reading::mayKnowPart(std::string_view key) const
{
    return m_previous && std::find(liveRaceRecordsPartKeys.begin(), liveRaceRecordsPartKeys.end(), key) != liveRaceRecordsPartKeys.end();
}

bool LiveRaceRecords::Reading::knowsPart(size_t index, std::string_view key, std::string_view text) const
{
    const auto* at = std::find(liveRaceRecordsPartKeys.begin(), liveRaceRecordsPartKeys.end(), key);
    if (!m_previous || at == liveRaceRecordsPartKeys.end())
        return false;
    const auto part = static_cast<ResRaceLive::Part>(at - liveRaceRecordsPartKeys.begin());
    if (index < m_previous->rows.size() && Rows::partText(m_previous->rows[index], part) == text)
        return true;
    return m_previous->recordSending(part, text);
}

const ResRaceLive* LiveRaceRecords::Reading::recordSending(ResRaceLive::Part part, std::string_view text) const
{
    // The same match's row first: its parts stay its own.
    if (m_previous && m_earlier < m_previous->rows.size() && Rows::partText(m_previous->rows[m_earlier], part) == text)
        return m_previous->rows[m_earlier].record.get();
    return m_previous ? m_previous->recordSending(part, text) : nullptr;
}

LiveRaceRecords::Reading::Read LiveRaceRecords::Reading::record(const kit::JsonValue& row, bool (*isFinished)(const kit::JsonValue&))
{
    m_readARow = true;
    if (!row.isObject())
        return {};
    // An answer mostly sends its rows in the order of the one before: the row that stood here then
    // is compared first, without making this row's content.
    // A row is known by its text as sent where the document knows it (the same text reads as the
    // same row; comparing it is a plain comparison of bytes), else by its content. A row the parse
    // did not read (knownLength()) is one of the previous answer's by its text: found either way.
    const std::string_view source = row.sourceText();
    auto sameAs = [&](const Rows::Row& there) {
        const std::string_view key = *there.content;
        return source.empty() ? key.front() == liveRaceRecordsByContent && row.hasContent(key.substr(1)) : key.front() == liveRaceRecordsBySource && key.substr(1) == source;
    };
    const size_t position = m_read->rows.size();
    if (m_previous && position < m_previous->rows.size() && sameAs(m_previous->rows[position])) {
        const Rows::Row& there = m_previous->rows[position];
        m_read->rows.push_back(there);
        return { there.record, there.finished };
    }
    // Else the row of the same match, there or wherever it stood (an update may send only the
    // rows that changed): sent as then, it gives its record; changed, no other row can be this one.
    bool sameMatchChanged = false;
    m_earlier = noRow;
    if (m_previous && !m_previous->rows.empty()) {
        if (const auto* id = row.find("id"); id && id->isString()) {
            const Rows::Row* there = position < m_previous->rows.size() && m_previous->rows[position].record->id() == id->text() ? &m_previous->rows[position] : m_previous->findById(id->text());
            if (there && sameAs(*there)) {
                m_read->rows.push_back(*there);
                return { there->record, there->finished };
            }
            sameMatchChanged = there != nullptr;
            m_earlier = there ? static_cast<size_t>(there - m_previous->rows.data()) : noRow;
        }
    }
    auto content = std::make_shared<std::string>();
    if (source.empty()) {
        *content += liveRaceRecordsByContent;
        row.appendContent(*content);
    } else {
        content->reserve(1 + source.size());
        *content += liveRaceRecordsBySource;
        *content += source;
    }
    if (!sameMatchChanged && m_previous && !m_previous->rows.empty()) {
        if (const auto* before = m_previous->find(*content)) {
            m_read->rows.push_back(*before);
            return { before->record, before->finished };
        }
    }
    // A changed row keeps the records of the parts it sends as the previous answer did (its teams,
    // league, odds, score and attack figures): its match's row's, or else those of any row that
    // sent the same text.
    ResRaceLive::PartTexts parts;
    auto record = ResRaceLive::readRow(row, m_previous ? this : nullptr, parts);
    m_earlier = noRow;
    const bool finished = isFinished(row);
    if (record) {
        Rows::Row read { std::move(content), record, finished };
        for (size_t part = 0; part < ResRaceLive::PartCount && !source.empty(); ++part) {
            const std::string_view text = parts[part];
            if (!text.empty() && text.data() >= source.data() && text.data() + text.size() <= source.data() + source.size())
                read.parts[part] = { static_cast<uint32_t>(text.data() - source.data()), static_cast<uint32_t>(text.size()) };
        }
        m_read->rows.push_back(std::move(read));
    }
    return { std::move(record), finished };
}

void LiveRaceRecords::forget(const ResRaceLive* record)
{
    if (!record)
        return;
    std::lock_guard lock(m_mutex);
    m_forgotten.insert(record);
    if (!m_rows)
        return;
    auto kept = std::make_shared<Rows>();
    kept->rows = m_rows->rows;
    std::erase_if(kept->rows, [&](const Rows::Row& row) { return row.record.get() == record; });
    if (kept->rows.size() != m_rows->rows.size())
        m_rows = std::move(kept);
}
