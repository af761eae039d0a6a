#include "service/models/ResPanKouLive.h"

#include "kit/base/Localization.h"
#include "service/models/KeyLookup.h"

namespace {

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
