#pragma once

#include "races/FinalShotTipsView.h"
#include "races/LiveBroadcastViewController.h"
#include "races/RaceTableHeaderView.h"
#include "ui/BaseHudViewController.h"

#include <memory>

namespace kit {
class ImageView;
}

// The first page of the live scores tab: the row of three quick-filter buttons above the live list,
// which it hosts as a child screen. The buttons narrow the list to matches of focus 1 or more, to
// matches with an opening corner line or to favourites; tapping the selected button again shows
// every match. Choosing needs an account: logged out, the corner and favourite buttons open the
// login screen and the focus button shows a card that invites the user to log in. A logout puts
// the list back to every match, so a filter chosen while logged in does not stay applied to
// someone logged out who can no longer change it. Main thread.
class LiveBroadcastHeaderContentViewController : public BaseHudViewController {
public:
    static constexpr double HeaderHeight = 40.5;
    static constexpr double ListTop = 41.5;

    LiveBroadcastHeaderContentViewController();
    ~LiveBroadcastHeaderContentViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<LiveBroadcastViewController>& liveBroadcastViewController() const { return m_liveBroadcastViewController; }
    const std::shared_ptr<RaceTableHeaderView>& headerView() const { return m_headerView; }
    const std::shared_ptr<kit::Button>& headeLeftButton() const { return m_headeLeftButton; }
    const std::shared_ptr<kit::Button>& headeMiddleButton() const { return m_headeMiddleButton; }
    const std::shared_ptr<kit::Button>& headeRightButton() const { return m_headeRightButton; }
    const std::shared_ptr<kit::ImageView>& bgImageView() const { return m_bgImageView; }
    // Made on the first tap of the focus button while logged out.
    const std::shared_ptr<FinalShotTipsView>& finalShotTipsView() const { return m_finalShotTipsView; }

    RaceQuickFilter filterBy() const { return m_filterBy; }
    // Stores the code, selects the one matching button (none for "all"), hands the code to the list
    // and has it rebuild. The only place that changes the buttons' selected states.
    void setFilterBy(RaceQuickFilter filterBy);

    void didFocusButtonClick(kit::Button*);
    void didCornerButtonClick(kit::Button*);
    void didFavButtonClick(kit::Button*);
    void closeButtonClick(kit::Control*);
    void loginButtonClick(kit::Control*);

private:
    void updateButtonStates();
    // Logged in: toggles the button's code; logged out: false (the caller opens what is needed).
    bool toggleFilter(kit::Button&, RaceQuickFilter code);

    std::shared_ptr<LiveBroadcastViewController> m_liveBroadcastViewController;
    std::shared_ptr<RaceTableHeaderView> m_headerView;
    std::shared_ptr<kit::Button> m_headeLeftButton;
    std::shared_ptr<kit::Button> m_headeMiddleButton;
    std::shared_ptr<kit::Button> m_headeRightButton;
    std::shared_ptr<kit::ImageView> m_bgImageView;
    std::shared_ptr<FinalShotTipsView> m_finalShotTipsView;
    RaceQuickFilter m_filterBy = RaceQuickFilter::All;
};
