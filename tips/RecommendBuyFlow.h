#pragma once

#include "kit/ui/AlertView.h"

#include <functional>
#include <memory>

namespace kit {
class NavigationController;
}
class BaseHudViewController;
class ResRecommendDetail;
class ResUserSession;

// Buying a tip, as the lists that sell tips run it on a row tap (a match's tips tab, another user's
// tips): a tip the user may read opens at once; otherwise the login gate, then the bound-mobile
// gate, then an alert that names the price; once confirmed, "jingcai/buy" takes the coins (the
// request renews the session, so the new balance shows even when the screen has gone meanwhile),
// and, while the screen is there, the tip is marked readable, opened and the list redrawn. The confirm step holds the tip it offered, not a position in the list: it buys that
// tip only while the list still holds it (by id, as a reload brings new records), so a reload
// while the alert is open never buys another tip. The screen owns the flow; the flow holds the
// screen weakly. Main thread.
class RecommendBuyFlow : public kit::AlertViewDelegate, public std::enable_shared_from_this<RecommendBuyFlow> {
public:
    enum class Decision {
        // Open the tip at once.
        Open,
        // Present the login screen.
        Login,
        // Show the alert that offers binding a mobile number.
        BindMobile,
        // Offer the tip for its price.
        Confirm,
    };
    struct Hooks {
        // The record the list holds now for a tip of that id, or none.
        std::function<std::shared_ptr<ResRecommendDetail>(const std::string& id)> listedTip;
        // Opens a tip the user may read at once (the user list gives it its author first).
        std::function<void(const std::shared_ptr<ResRecommendDetail>&)> openDirectly;
        // Opens a tip just bought.
        std::function<void(const std::shared_ptr<ResRecommendDetail>&)> openBought;
        // Readies a tip right before it is bought (the tips tab puts its match into it).
        std::function<void(ResRecommendDetail&)> beforeBuy;
        // Redraws the list.
        std::function<void()> reload;
    };

    RecommendBuyFlow(std::weak_ptr<BaseHudViewController> screen, Hooks);

    // A row tap on `tip`, whose match is in phase `raceStatus`.
    void offer(const std::shared_ptr<ResRecommendDetail>& tip, long raceStatus, kit::NavigationController* navigation);

    const std::shared_ptr<kit::AlertView>& buyRecommendAlertView() const { return m_buyRecommendAlertView; }
    const std::shared_ptr<kit::AlertView>& bandPhoneAlertView() const { return m_bandPhoneAlertView; }

    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override;

private:
    friend class RecommendBuyFlowTestApi;

    // What a tap on a tip decides: open when it is free, bought, the user's own or its match is
    // finished (`raceStatus`); else the gates in order; else the offer.
    static Decision decide(const ResRecommendDetail&, long raceStatus, const ResUserSession*);
    // The one place the lists call "jingcai/buy".
    void sendBuy(const std::shared_ptr<ResRecommendDetail>& tip);

    std::weak_ptr<BaseHudViewController> m_screen;
    Hooks m_hooks;
    std::shared_ptr<kit::AlertView> m_buyRecommendAlertView;
    std::shared_ptr<kit::AlertView> m_bandPhoneAlertView;
    // The tip of the current offer.
    std::shared_ptr<ResRecommendDetail> m_offered;
};
