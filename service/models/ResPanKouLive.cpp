#include "service/models/ResPanKouLive.h"

#include "kit/base/Localization.h"
#include "service/models/KeyLookup.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// A record's content hashed eight bytes at a time (the contents are a few hundred bytes).
struct ContentHash {
    size_t operator()(const std::string& content) const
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
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

using RecordsByContent = std::unordered_map<std::string, std::shared_ptr<ResPanKouLive>, ContentHash>;

// Records by their content (with the "empty" text they were read with); a full generation becomes
// the older one, whose records move back to the newer one when asked for again.
struct KeptRecords {
    std::mutex mutex;
    RecordsByContent newer; // guarded
    RecordsByContent older; // guarded

    void keep(std::string key, std::shared_ptr<ResPanKouLive> record)
    {
        if (newer.size() >= ResPanKouLive::KeptRecordsPerGeneration) {
            older = std::move(newer);
            newer.clear();
        }
        newer.emplace(std::move(key), std::move(record));
    }
};

KeptRecords& keptRecords()
{
    static auto* records = new KeptRecords;
    return *records;
}

// The short keys, found in the same pass as the long ones (after them).
enum ShortKey : size_t {
    CornerLineKey = ResPanKou::LongKeyCount,
    DaxiaoLineKey,
    RangfenLineKey,
    CornerHostSpKey,
    CornerGuestSpKey,
    DaxiaoHostSpKey,
    DaxiaoGuestSpKey,
    RangfenGuestSpShortKey,
    RangfenHostSpShortKey,
    KeyCount,
};

constexpr size_t ShortKeyCount = size_t(KeyCount) - size_t(ResPanKou::LongKeyCount);
constexpr KeyLookup<KeyCount> keys(joinKeys(ResPanKou::longKeyNames,
    std::array<std::string_view, ShortKeyCount> { "hcb", "hdx", "hrf", "hcbsp", "gcbsp", "hdxsp", "gdxsp", "grfsp", "hrfsp" }));

}

void ResPanKouLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    const auto found = keys.find(dictionary);
    const auto empty = kit::localizedString("empty");
    readLongTexts(std::span(found).first<LongKeyCount>(), empty, texts);
    texts.set(CornerHandicapText, lineText(found[CornerLineKey]).value_or(empty));
    texts.set(DaxiaoHandicapText, lineText(found[DaxiaoLineKey]).value_or(empty));
    texts.set(RangFenHandicapText, lineText(found[RangfenLineKey]).value_or(empty));
    const std::pair<ShortKey, TextField> odds[] = {
        { CornerHostSpKey, CornerLowSpText },
        { CornerGuestSpKey, CornerUpSpText },
        { DaxiaoHostSpKey, DaxiaoLowSpText },
        { DaxiaoGuestSpKey, DaxiaoUpSpText },
        { RangfenGuestSpShortKey, RangFenGuestSpText },
        { RangfenHostSpShortKey, RangfenHostSpText },
    };
    for (auto [key, field] : odds) {
        if (found[key])
            readText(*found[key], texts, field);
    }
}

std::shared_ptr<ResPanKouLive> ResPanKouLive::keptRecordWithDictionary(const kit::JsonValue* dictionary)
{
    if (!isDictionary(dictionary))
        return nullptr;
    // The "empty" text is part of what a record holds; looked up again only when the strings change.
    thread_local uint64_t textsGeneration = 0;
    thread_local std::string empty;
    if (const uint64_t generation = kit::Localization::shared().generation(); generation != textsGeneration) {
        empty = kit::localizedString("empty");
        textsGeneration = generation;
    }
    thread_local std::string key;
    key = empty;
    key += '\0';
    dictionary->appendContent(key);
    auto& kept = keptRecords();
    {
        std::lock_guard lock(kept.mutex);
        if (auto it = kept.newer.find(key); it != kept.newer.end())
            return it->second;
        if (auto it = kept.older.find(key); it != kept.older.end()) {
            auto record = std::move(it->second);
            kept.older.erase(it);
            kept.keep(key, record);
            return record;
        }
    }
    auto record = initWithDictionary(dictionary);
    std::lock_guard lock(kept.mutex);
    kept.keep(key, record);
    return record;
}
