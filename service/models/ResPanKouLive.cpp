#include "service/models/ResPanKouLive.h"

#include "kit/base/Localization.h"

void ResPanKouLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResPanKou::readTexts(dictionary, texts);
    const auto empty = kit::localizedString("empty");
    texts.set(CornerHandicapText, lineText(dictionary, "hcb").value_or(empty));
    texts.set(DaxiaoHandicapText, lineText(dictionary, "hdx").value_or(empty));
    texts.set(RangFenHandicapText, lineText(dictionary, "hrf").value_or(empty));
    readText(dictionary, "hcbsp", texts, CornerLowSpText);
    readText(dictionary, "gcbsp", texts, CornerUpSpText);
    readText(dictionary, "hdxsp", texts, DaxiaoLowSpText);
    readText(dictionary, "gdxsp", texts, DaxiaoUpSpText);
    readText(dictionary, "grfsp", texts, RangFenGuestSpText);
    readText(dictionary, "hrfsp", texts, RangfenHostSpText);
}
