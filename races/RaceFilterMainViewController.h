#pragma once

#include "races/RaceFilterByObject.h"
#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/SelectToolBar.h"

#include <memory>
#include <vector>

class NavigationBarButton;
class RaceBroadcastMainViewController;
class RaceFilterByLeagueViewController;
class RaceFilterByPanKouViewController;
class RaceFilterPageViewController;
class ResRace;

// The filter screen of the live list: the league page and the odds-line page, switched by a
// two-segment bar in the navigation bar. The first page shown starts with the hidden set carried
// over from the tab's current filter; every later selection of a page recomputes it from its quick
// choice. "done" refuses when every group of the page on screen is hidden; otherwise it stores the
// page and its quick choice in the settings, hands a new RaceFilterByObject to the live scores tab
// and goes back. Back leaves everything as it was. Main thread.
class RaceFilterMainViewController : public BaseHudViewController, public SelectToolBarDelegate {
public:
    static constexpr double SegmentsWidth = 140;
    static constexpr double AppearDuration = 0.25;

    enum Page : int64_t {
        LeaguePage = 0,
        PanKouPage = 1,
    };

    RaceFilterMainViewController();
    ~RaceFilterMainViewController() override;

    // Set by the opener before the push: every live match, a copy of the tab's filter (type None
    // and no values when it has none) and the tab that receives the result.
    void setOriginalDataSource(std::vector<std::shared_ptr<ResRace>> races) { m_originalDataSource = std::move(races); }
    void setRaceFilterByObject(std::shared_ptr<RaceFilterByObject> filter) { m_raceFilterByObject = std::move(filter); }
    void setRaceBroadcastMainViewController(std::weak_ptr<RaceBroadcastMainViewController> tab) { m_raceBroadcastMainViewController = std::move(tab); }

    const std::shared_ptr<SelectToolBar>& toolBar() const { return m_toolBar; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;
    void doneButtonClick(kit::Control*);

private:
    void exchangeViewController(const std::shared_ptr<RaceFilterPageViewController>&);

    std::vector<std::shared_ptr<ResRace>> m_originalDataSource;
    std::shared_ptr<RaceFilterByObject> m_raceFilterByObject;
    std::weak_ptr<RaceBroadcastMainViewController> m_raceBroadcastMainViewController;
    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<RaceFilterByLeagueViewController> m_raceFilterByLeagueViewController;
    std::shared_ptr<RaceFilterByPanKouViewController> m_raceFilterByPanKouViewController;
    bool m_isNeedAssignData = true;
    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<NavigationBarButton> m_doneButton;
};
