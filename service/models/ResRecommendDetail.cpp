/*
 * Reads a tip and words its pick for display. Reading turns the side into a number and the market
 * key into localized text; getYazhuContent() later recognises the market by localizing the known
 * keys again and comparing the texts. Both steps must therefore give the same text for a key, and
 * a type set by hand must be localized text too, not the key.
 */
#include "service/models/ResRecommendDetail.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

#include <algorithm>

namespace {

// A handicap line seen from the guest: every "+" becomes "-"; without a "+", every "-" becomes "+".
std::string guestLine(std::string line)
{
    // Only one of the two replacements may run: after the first, the second would turn "+0.5" back
    // from "-0.5" to "+0.5". So "-0.5/-1" gives "+0.5/+1", and a line without a sign, such as "0",
    // stays as it is.
    if (line.find('+') != std::string::npos)
        std::replace(line.begin(), line.end(), '+', '-');
    else
        std::replace(line.begin(), line.end(), '-', '+');
    return line;
}

}

void ResRecommendDetail::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    // A missing or unknown side leaves m_yazhu as it was, which is 0 in a new record.
    if (auto side = textAt(dictionary, "yazhu")) {
        if (*side == "gt")
            m_yazhu = 1;
        else if (*side == "eq")
            m_yazhu = 2;
        else if (*side == "lt")
            m_yazhu = 3;
    }
    readText(dictionary, "race_id", m_raceId);
    readText(dictionary, "shoufei_coin", m_chargeCoin);
    readText(dictionary, "pankou", m_pankouData);
    readText(dictionary, "all_peilv", m_spData);
    readText(dictionary, "peilv", m_sp);
    // The key itself is not kept; without "type" the market stays unset and getYazhuContent()
    // returns nothing.
    if (auto market = textAt(dictionary, "type"))
        m_type = kit::localizedString(*market);
    readFlag(dictionary, "can_view_jingcai", m_canView);
    readText(dictionary, "yazhu_coin", m_yazhuCoin);
    readText(dictionary, "jieguo_coin", m_resultCoin);
    readText(dictionary, "reason", m_reason);
    readInteger(dictionary, "jieguo", m_result);
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
    readModel(dictionary, "user", m_owner);
    readModel(dictionary, "race", m_race);
}

void ResRecommendDetail::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("yazhu", m_yazhu);
    description.add("raceId", m_raceId);
    description.add("chargeCoin", m_chargeCoin);
    description.add("pankouData", m_pankouData);
    description.add("spData", m_spData);
    description.add("sp", m_sp);
    description.add("type", m_type);
    description.add("canView", m_canView);
    description.add("yazhuCoin", m_yazhuCoin);
    description.add("resultCoin", m_resultCoin);
    description.add("reason", m_reason);
    description.add("result", m_result);
    description.add("addTime", m_addTime);
    description.add("owner", m_owner);
    description.add("race", m_race);
}

// Tries the markets in turn and words the first whose localized name equals m_type. The markets
// with two sides test only for 1, so every other value takes the second wording.
std::optional<std::string> ResRecommendDetail::getYazhuContent() const
{
    if (!m_type)
        return std::nullopt;
    // Reads m_type unchecked, which the return above allows. `second` is null for a market without
    // a first-half form and must then not be localized.
    auto isMarket = [&](const char* first, const char* second) {
        return *m_type == kit::localizedString(first) || (second && *m_type == kit::localizedString(second));
    };
    // A missing line or odds shows as nothing rather than as a placeholder.
    const std::string line = m_pankouData.value_or("");
    // Put in as the text sent, without rounding or reformatting.
    const std::string odds = m_sp.value_or("");
    if (isMarket("rangfen", "half_rangfen")) {
        if (m_yazhu == 1)
            return kit::format("%@ %@ (%@)", { kit::localizedString("race_host"), line, odds });
        // The stored line is the host's, so it is turned round for the guest: with line "-0.5",
        // odds "1.95" and side 3, the guest's name is followed by "+0.5 (1.95)".
        return kit::format("%@ %@ (%@)", { kit::localizedString("race_guest"), guestLine(line), odds });
    }
    if (isMarket("daxiao", "half_daxiao"))
        return kit::format("%@ %@ (%@)", { kit::localizedString(m_yazhu == 1 ? "race_big" : "race_small"), line, odds });
    if (isMarket("corner", "half_corner"))
        return kit::format("%@ %@ (%@)", { kit::localizedString(m_yazhu == 1 ? "race_up" : "race_low"), line, odds });
    // This market has no line, so the wording holds only the side and the odds. 1 is the host's
    // win and 2 the tie; any other value reads as the guest's win.
    if (isMarket("win_lose", nullptr)) {
        const char* side = m_yazhu == 1 ? "host_win" : m_yazhu == 2 ? "tie"
                                                                    : "guest_win";
        return kit::format("%@ (%@)", { kit::localizedString(side), odds });
    }
    return std::nullopt;
}
