#include "service/models/ResPanKou.h"

#include "kit/base/Localization.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/OddsLineText.h"

#include <nlohmann/json.hpp>

void ResPanKou::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    // The six markets in reading order: the line key (the handicaps get a sign), the display and
    // as-sent line fields, then the two odds.
    static const Market markets[] = {
        { "corner_handicap", false, &ResPanKou::m_cornerHandicap, &ResPanKou::m_cornerHandicapOriginal, "corner_low_sp", &ResPanKou::m_cornerLowSp, "corner_up_sp", &ResPanKou::m_cornerUpSp },
        { "half_corner_handicap", false, &ResPanKou::m_halfCornerHandicap, &ResPanKou::m_halfCornerHandicapOriginal, "half_corner_low_sp", &ResPanKou::m_halfCornerLowSp, "half_corner_up_sp", &ResPanKou::m_halfCornerUpSp },
        { "daxiao_handicap", false, &ResPanKou::m_daxiaoHandicap, &ResPanKou::m_daxiaoHandicapOriginal, "daxiao_low_sp", &ResPanKou::m_daxiaoLowSp, "daxiao_up_sp", &ResPanKou::m_daxiaoUpSp },
        { "half_daxiao_handicap", false, &ResPanKou::m_halfDaxiaoHandicap, &ResPanKou::m_halfDaxiaoHandicapOriginal, "half_daxiao_low_sp", &ResPanKou::m_halfDaxiaoLowSp, "half_daxiao_up_sp", &ResPanKou::m_halfDaxiaoUpSp },
        { "rangfen_handicap", true, &ResPanKou::m_rangFenHandicap, &ResPanKou::m_rangFenHandicapOriginal, "rangfen_host_sp", &ResPanKou::m_rangfenHostSp, "rangfen_guest_sp", &ResPanKou::m_rangFenGuestSp },
        { "half_rangfen_handicap", true, &ResPanKou::m_halfRangFenHandicap, &ResPanKou::m_halfRangFenHandicapOriginal, "half_rangfen_host_sp", &ResPanKou::m_halfRangfenHostSp, "half_rangfen_guest_sp", &ResPanKou::m_halfRangFenGuestSp },
    };
    const auto empty = kit::localizedString("empty");
    for (auto& market : markets) {
        readLine(dictionary, market.line, market.withPlus, empty, this->*market.display, this->*market.original);
        readOdds(dictionary, market.firstOdds, this->*market.first);
        readOdds(dictionary, market.secondOdds, this->*market.second);
    }
    readOdds(dictionary, "tie_sp", m_tieSp);
    readOdds(dictionary, "host_sp", m_hostWinSp);
    readOdds(dictionary, "guest_sp", m_guestWinSp);
    readText(dictionary, "race_id", m_raceId);
    readTime(dictionary, "update_time", m_updateTime, TimeShift::None);
}

void ResPanKou::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("cornerHandicap", m_cornerHandicap);
    description.add("cornerLowSp", m_cornerLowSp);
    description.add("cornerUpSp", m_cornerUpSp);
    description.add("daxiaoHandicap", m_daxiaoHandicap);
    description.add("daxiaoLowSp", m_daxiaoLowSp);
    description.add("daxiaoUpSp", m_daxiaoUpSp);
    description.add("rangFenGuestSp", m_rangFenGuestSp);
    description.add("rangFenHandicap", m_rangFenHandicap);
    description.add("rangfenHostSp", m_rangfenHostSp);
    description.add("halfCornerHandicap", m_halfCornerHandicap);
    description.add("halfCornerLowSp", m_halfCornerLowSp);
    description.add("halfCornerUpSp", m_halfCornerUpSp);
    description.add("halfDaxiaoHandicap", m_halfDaxiaoHandicap);
    description.add("halfDaxiaoLowSp", m_halfDaxiaoLowSp);
    description.add("halfDaxiaoUpSp", m_halfDaxiaoUpSp);
    description.add("halfRangFenGuestSp", m_halfRangFenGuestSp);
    description.add("halfRangFenHandicap", m_halfRangFenHandicap);
    description.add("halfRangfenHostSp", m_halfRangfenHostSp);
    description.add("hostWinSp", m_hostWinSp);
    description.add("tieSp", m_tieSp);
    description.add("guestWinSp", m_guestWinSp);
    description.add("rangFenHandicapOriginal", m_rangFenHandicapOriginal);
    description.add("daxiaoHandicapOriginal", m_daxiaoHandicapOriginal);
    description.add("cornerHandicapOriginal", m_cornerHandicapOriginal);
    description.add("halfCornerHandicapOriginal", m_halfCornerHandicapOriginal);
    description.add("halfDaxiaoHandicapOriginal", m_halfDaxiaoHandicapOriginal);
    description.add("halfRangFenHandicapOriginal", m_halfRangFenHandicapOriginal);
    description.add("raceId", m_raceId);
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

void ResPanKou::readLine(const kit::JsonValue& dictionary, std::string_view key, bool withPlus, const std::string& empty,
    std::optional<std::string>& display, std::optional<std::string>& original)
{
    if (auto line = lineText(dictionary, key)) {
        display = handleBetData(*line, withPlus);
        original = std::move(line);
    } else {
        display = empty;
        original = empty;
    }
}

void ResPanKou::readOdds(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& odds)
{
    if (auto text = lineText(dictionary, key))
        odds = std::move(text);
}
