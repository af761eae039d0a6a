#pragma once

#include "tips/SubmitRecommendPanKouView.h"

#include <optional>
#include <string>
#include <string_view>

// What the tests reach of the market chooser: a market's button, and the rules of the side titles
// and the stake they check on their own.
class SubmitRecommendPanKouViewTestApi {
public:
    using Market = SubmitRecommendPanKouView::Market;

    explicit SubmitRecommendPanKouViewTestApi(SubmitRecommendPanKouView& view)
        : m_view(view)
    {
    }

    kit::Button& marketButton(Market market) const { return m_view.marketButton(market); }

    static std::optional<std::string> oddsFromTitle(std::string_view title) { return SubmitRecommendPanKouView::oddsFromTitle(title); }
    static std::string swappedLine(std::string line) { return SubmitRecommendPanKouView::swappedLine(std::move(line)); }
    static float returnCoins(float stake, float odds) { return SubmitRecommendPanKouView::returnCoins(stake, odds); }

private:
    SubmitRecommendPanKouView& m_view;
};
