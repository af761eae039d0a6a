#include "service/models/ResPanKou.h"

#include "kit/base/Localization.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/OddsLineText.h"

void ResPanKou::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    kit::CompactFields::Builder texts(m_texts);
    readTexts(dictionary, texts);
    m_texts = texts.build();
    readTime(dictionary, "update_time", m_updateTime, TimeShift::None);
}

void ResPanKou::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    readText(dictionary, "id", texts, IdText);
    // The six markets in reading order: the line key (the handicaps get a sign), the display and
    // as-sent line fields, then the two odds.
    static const Market markets[] = {
        { "corner_handicap", false, CornerHandicapText, CornerHandicapOriginalText, "corner_low_sp", CornerLowSpText, "corner_up_sp", CornerUpSpText },
        { "half_corner_handicap", false, HalfCornerHandicapText, HalfCornerHandicapOriginalText, "half_corner_low_sp", HalfCornerLowSpText, "half_corner_up_sp", HalfCornerUpSpText },
        { "daxiao_handicap", false, DaxiaoHandicapText, DaxiaoHandicapOriginalText, "daxiao_low_sp", DaxiaoLowSpText, "daxiao_up_sp", DaxiaoUpSpText },
        { "half_daxiao_handicap", false, HalfDaxiaoHandicapText, HalfDaxiaoHandicapOriginalText, "half_daxiao_low_sp", HalfDaxiaoLowSpText, "half_daxiao_up_sp", HalfDaxiaoUpSpText },
        { "rangfen_handicap", true, RangFenHandicapText, RangFenHandicapOriginalText, "rangfen_host_sp", RangfenHostSpText, "rangfen_guest_sp", RangFenGuestSpText },
        { "half_rangfen_handicap", true, HalfRangFenHandicapText, HalfRangFenHandicapOriginalText, "half_rangfen_host_sp", HalfRangfenHostSpText, "half_rangfen_guest_sp", HalfRangFenGuestSpText },
    };
    const auto empty = kit::localizedString("empty");
    for (auto& market : markets) {
        readLine(dictionary, market.line, market.withPlus, empty, texts, market.display, market.original);
        readOdds(dictionary, market.firstOdds, texts, market.first);
        readOdds(dictionary, market.secondOdds, texts, market.second);
    }
    readOdds(dictionary, "tie_sp", texts, TieSpText);
    readOdds(dictionary, "host_sp", texts, HostWinSpText);
    readOdds(dictionary, "guest_sp", texts, GuestWinSpText);
    readText(dictionary, "race_id", texts, RaceIdText);
}

void ResPanKou::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_texts.text(IdText));
    description.add("cornerHandicap", m_texts.text(CornerHandicapText));
    description.add("cornerLowSp", m_texts.text(CornerLowSpText));
    description.add("cornerUpSp", m_texts.text(CornerUpSpText));
    description.add("daxiaoHandicap", m_texts.text(DaxiaoHandicapText));
    description.add("daxiaoLowSp", m_texts.text(DaxiaoLowSpText));
    description.add("daxiaoUpSp", m_texts.text(DaxiaoUpSpText));
    description.add("rangFenGuestSp", m_texts.text(RangFenGuestSpText));
    description.add("rangFenHandicap", m_texts.text(RangFenHandicapText));
    description.add("rangfenHostSp", m_texts.text(RangfenHostSpText));
    description.add("halfCornerHandicap", m_texts.text(HalfCornerHandicapText));
    description.add("halfCornerLowSp", m_texts.text(HalfCornerLowSpText));
    description.add("halfCornerUpSp", m_texts.text(HalfCornerUpSpText));
    description.add("halfDaxiaoHandicap", m_texts.text(HalfDaxiaoHandicapText));
    description.add("halfDaxiaoLowSp", m_texts.text(HalfDaxiaoLowSpText));
    description.add("halfDaxiaoUpSp", m_texts.text(HalfDaxiaoUpSpText));
    description.add("halfRangFenGuestSp", m_texts.text(HalfRangFenGuestSpText));
    description.add("halfRangFenHandicap", m_texts.text(HalfRangFenHandicapText));
    description.add("halfRangfenHostSp", m_texts.text(HalfRangfenHostSpText));
    description.add("hostWinSp", m_texts.text(HostWinSpText));
    description.add("tieSp", m_texts.text(TieSpText));
    description.add("guestWinSp", m_texts.text(GuestWinSpText));
    description.add("rangFenHandicapOriginal", m_texts.text(RangFenHandicapOriginalText));
    description.add("daxiaoHandicapOriginal", m_texts.text(DaxiaoHandicapOriginalText));
    description.add("cornerHandicapOriginal", m_texts.text(CornerHandicapOriginalText));
    description.add("halfCornerHandicapOriginal", m_texts.text(HalfCornerHandicapOriginalText));
    description.add("halfDaxiaoHandicapOriginal", m_texts.text(HalfDaxiaoHandicapOriginalText));
    description.add("halfRangFenHandicapOriginal", m_texts.text(HalfRangFenHandicapOriginalText));
    description.add("raceId", m_texts.text(RaceIdText));
    description.add("updateTime", m_updateTime);
}

std::optional<std::string> ResPanKou::lineText(const kit::JsonValue& dictionary, std::string_view key)
{
    auto* value = find(dictionary, key);
    if (!value)
        return std::nullopt;
    if (value->isNumber())
        return plainNumberText(value->number());
    if (value->isString())
        return std::string(value->text());
    return std::nullopt;
}

void ResPanKou::readLine(const kit::JsonValue& dictionary, std::string_view key, bool withPlus, std::string_view empty,
    kit::CompactFields::Builder& texts, TextField display, TextField original)
{
    if (auto line = lineText(dictionary, key)) {
        texts.set(display, handleBetData(*line, withPlus));
        texts.set(original, *line);
    } else {
        texts.set(display, empty);
        texts.set(original, empty);
    }
}

void ResPanKou::readOdds(const kit::JsonValue& dictionary, std::string_view key, kit::CompactFields::Builder& texts, TextField odds)
{
    if (auto text = lineText(dictionary, key))
        texts.set(odds, *text);
}
