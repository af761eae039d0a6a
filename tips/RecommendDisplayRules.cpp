/*
 * Answers display questions about a tip from its fields, the match phase and the current session,
 * without storing anything. The access checks build on one another: pickText asks mayReadPick,
 * which asks isCharged and isOwnedByViewer. The remaining methods turn result codes and market
 * texts into localization keys, colours and picture names.
 */
#include "tips/RecommendDisplayRules.h"

#include "kit/base/Localization.h"
#include "service/NetworkManager.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "ui/ColorAdditional.h"

#include <cctype>

namespace {

constexpr const char* NeedChargeKey = "recommend_need_charge";
// Has the same value as RecommendDetailView::NotSettled. The two must stay equal, or the stamp and
// the result panel would disagree about which tips are settled.
constexpr long NotSettled = -100;

// The first two fields are localization keys for a market's names, the second null when it has a
// single name; the third is the picture they share.
struct MarketPicture {
    const char* first;
    const char* second;
    const char* image;
};
constexpr MarketPicture MarketPictures[] = {
    { "rangfen", "half_rangfen", "recommend_type_rangqiu" },
    { "daxiao", "half_daxiao", "recommend_type_daxiao" },
    { "corner", "half_corner", "recommend_type_corner" },
    { "win_lose", nullptr, "recommend_type_winlose" },
};

}

bool RecommendDisplayRules::isNonZeroCoin(const std::optional<std::string>& value)
{
    if (!value)
        return false;
    const std::string& text = *value;
    size_t i = 0;
    // The cast matters because isspace is undefined for negative char values, which bytes outside
    // ASCII can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    // Just the first character left over decides: " +007" stops at 7 and counts as non-zero, while
    // "0.5" stops at the point and counts as zero.
    const char c = text[i];
    return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

bool RecommendDisplayRules::isCharged(const ResRecommendDetail& tip)
{
    return isNonZeroCoin(tip.chargeCoin());
}

bool RecommendDisplayRules::isOwnedByViewer(const ResRecommendDetail& tip)
{
    const auto& session = NetworkManager::manager().session();
    // An absent id on either side ends the check, so two missing ids never pass as the same user.
    if (!session || !session->userId() || !tip.owner() || !tip.owner()->userId())
        return false;
    return *tip.owner()->userId() == *session->userId();
}

bool RecommendDisplayRules::mayReadPick(const ResRecommendDetail& tip, long raceStatus)
{
    return !isCharged(tip) || tip.canView() || raceStatus == PhaseFinished || isOwnedByViewer(tip);
}

std::string RecommendDisplayRules::pickText(const ResRecommendDetail& tip, long raceStatus)
{
    // A pick the service withheld has no side or no odds: it is never shown as an empty or partial
    // text.
    const bool carried = tip.yazhu() != 0 && tip.sp().has_value() && !tip.sp()->empty();
    auto content = carried ? tip.getYazhuContent() : std::nullopt;
    if (content && mayReadPick(tip, raceStatus))
        return *content;
    // A free tip gets here just when it has no content, since mayReadPick always lets it through,
    // and the text is then empty. A charged tip gets the notice both when it is locked and when
    // its pick is missing.
    return isCharged(tip) ? kit::localizedString(NeedChargeKey) : content.value_or("");
}

long RecommendDisplayRules::raceStatusOf(const ResRecommendDetail& tip)
{
    // 0 differs from PhaseFinished, so a tip without a match is not readable on the ground of a
    // finished one.
    return tip.race() ? tip.race()->raceStatus() : 0;
}

std::optional<RecommendDisplayRules::Result> RecommendDisplayRules::result(long code)
{
    switch (code) {
    case 10:
        return Result { "recommend_result_win", ColorAdditional::textRedColor() };
    case 5:
        return Result { "recommend_result_winhalf", ColorAdditional::textRedColor() };
    case 0:
        return Result { "recommend_result_zou", ColorAdditional::textGrayColor() };
    case -5:
        return Result { "recommend_result_losehalf", ColorAdditional::textGrayColor() };
    case -10:
        return Result { "recommend_result_lose", ColorAdditional::textGrayColor() };
    case -50:
        return Result { "recommend_result_invalid", ColorAdditional::textGrayColor() };
    default:
        return std::nullopt;
    }
}

std::optional<std::string> RecommendDisplayRules::stampImageName(long code)
{
    if (code == NotSettled)
        return std::nullopt;
    if (code == -50)
        return std::string("recommend_result_invalid");
    auto known = result(code);
    // An unknown code still gets a stamp here, although result() returns none for it: 7 gives the
    // invalid picture.
    return std::string(known ? known->key : "recommend_result_invalid");
}

std::optional<std::string> RecommendDisplayRules::marketImageName(const std::optional<std::string>& type)
{
    if (!type)
        return std::nullopt;
    for (const auto& market : MarketPictures) {
        // The tip's text is compared with the localized names, not the keys, so a match depends on
        // the text being in the app's current language.
        if (*type == kit::localizedString(market.first) || (market.second && *type == kit::localizedString(market.second)))
            return std::string(market.image);
    }
    return std::nullopt;
}
