#pragma once

#include "detail/RaceDetailView.h"
#include "service/models/ResRaceDetailData.h"
#include "ui/BaseRefreshViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/IndicatorToolbar.h"
#include "ui/openers/RaceDetailTabs.h"

#include <memory>
#include <string>

class RaceAnalysisViewController;
class RaceDetailFavButton;
class RaceEventsViewController;
class RaceHistoryViewController;
class RacePankouHistoryViewController;

// The screen of one match: its detail record (loaded half a second after the view loads, and again
// on a pull, on "NotificationPhotoDidUpdated", "NotificationRefreshRaceDetail" and a logout) in the
// collapsing head, over a bar of six tabs whose screens are made on their first selection and kept
// (events, analysis, history, odds history, tips, comments). A star in the navigation bar makes the
// match a favourite; the head's tip button (before kick-off) opens the tip form behind the login
// and bound-mobile gates. The tabs forward their lists' scroll callbacks; those of the tab on
// screen slide the bar over the head and back (collapsed and open). A "RACE_DELETED" failure shows its message and leaves the
// screen. Openers make it with init, give it the league name as its title and the match id, and
// push it. Main thread.
class RaceDetailViewController : public BaseRefreshViewController, public IndicatorToolbarDelegate, public RaceDetailTabHost {
public:
    static constexpr double ShowContentDelay = 0.25;
    // Of the distance the bar can travel: more than this from collapsed opens the head...
    static constexpr double OpenThreshold = 0.2;
    // ...and less than this from open collapses it.
    static constexpr double CollapseThreshold = 0.8;

    // The tabs by their place in the bar.
    enum class Tab : uint64_t {
        Events = 0,
        Analysis = 1,
        History = 2,
        Pankou = 3,
        Recommend = 4,
        Comment = 5,
    };

    RaceDetailViewController();
    ~RaceDetailViewController() override;

    const std::string& raceId() const { return m_raceId; }
    void setRaceId(std::string raceId) { m_raceId = std::move(raceId); }
    bool isNeedJumpToComment() const { return m_isNeedJumpToComment; }
    // The first successful load selects the comments tab.
    void setIsNeedJumpToComment(bool jump) { m_isNeedJumpToComment = jump; }
    const std::shared_ptr<ResRaceDetailData>& raceDetailData() const { return m_raceDetailData; }
    // Stores the record and fills the head from it.
    void setRaceDetailData(std::shared_ptr<ResRaceDetailData>);
    RaceDetailView& raceDetailView();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    RefreshViewInterface* refreshDataView() override;
    bool hasData() override;
    bool canLoading() override;
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    // Puts a tab's screen under the bar, in place of the one shown.
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);

    // The star: the login gate, then the favourite flag flips and is sent.
    void rightButtonAction(kit::Control*);
    // The head's tip button: the login and bound-mobile gates, then the tip form.
    void didSubmitRecommendButtonClick(kit::Control*);

    // The collapsing head, driven by the outer scroll view and the list of the tab on screen (a
    // tab made earlier and hidden moves nothing).
    void scrollViewWillBeginDragging(kit::ScrollView&) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;
    void scrollViewMagnetism(kit::ScrollView&);
    void moveToolbarToPositionY(double y);

private:
    friend class RaceDetailViewControllerTestApi;

    // The snap at the end of a drag that leaves the bar `distance` below the top, for a head
    // `headHeight` high, from the rest state `collapsed`: whether the head ends collapsed.
    static bool snapsCollapsed(double distance, double headHeight, bool collapsed);

    std::shared_ptr<kit::HttpOperation> loadDetail(std::function<void(const std::shared_ptr<ResRaceDetailData>&)> success,
        std::function<void(const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&)> failure);
    void buildFavButton();
    void updateFavButton();
    void sendFavourite(bool faved);
    void didLogout();
    void showTab(Tab);
    std::shared_ptr<kit::ViewController> makeOtherAreaTab(RaceDetailTabMaker::Tab, const char* titleKey);
    void feed(kit::ViewController&, Tab);
    kit::View* currentTabView() const;
    // Whether the scroll view's callbacks move the head: the outer scroll view's, and those of a list
    // in the tab on screen.
    bool movesHead(const kit::ScrollView&);

    std::string m_raceId;
    bool m_isNeedJumpToComment = false;
    std::shared_ptr<ResRaceDetailData> m_raceDetailData;
    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<RaceEventsViewController> m_raceEventsViewController;
    std::shared_ptr<RaceAnalysisViewController> m_raceAnalysisViewController;
    std::shared_ptr<kit::ViewController> m_raceDetailRecommendViewController;
    std::shared_ptr<RaceHistoryViewController> m_raceHistoryViewController;
    std::shared_ptr<kit::ViewController> m_raceCommentsContentViewController;
    std::shared_ptr<RacePankouHistoryViewController> m_racePankouHistoryViewController;
    kit::Point m_beginDragging;
    std::shared_ptr<RaceDetailFavButton> m_navRightButton;
    // The favourite flag as the server last confirmed it, and the favourite requests still running.
    bool m_serverFaved = false;
    int m_favouritesRunning = 0;
};
