#pragma once

#include "races/BeginSoonViewController.h"
#include "races/LatestFinishedViewController.h"
#include "races/LiveBroadcastHeaderContentViewController.h"
#include "races/RaceBroadcastMainView.h"
#include "races/RaceFilterByObject.h"
#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/NavigationBarButton.h"
#include "ui/SelectToolBar.h"

#include <functional>
#include <memory>

namespace kit {
class SwipeGestureRecognizer;
}

// The live scores tab: three match lists shown one at a time (the live list in its quick-filter
// container, the upcoming and the finished matches), switched by a three-segment toolbar placed in
// the navigation bar and by horizontal swipes. It owns a settings button (right) and a filter
// button (left, shown on the live segment only) for the root screen's bar. Each list is made on its
// first selection and kept, so switching back shows it with its state. The filter confirmed on the
// filter screen is kept here and handed to the live list; the filter screen gets a copy. Main
// thread.
class RaceBroadcastMainViewController : public BaseHudViewController, public SelectToolBarDelegate {
public:
    // Width of the segmented block in the bar.
    static constexpr double SegmentsWidth = 210;
    static constexpr double AppearDuration = 0.25;

    // Makes the filter screen for the live list's matches and a copy of the current filter; the
    // screen calls setRaceFilterByObject on this tab when the user confirms. The app's
    // RaceFilterMainViewController unless a test puts another.
    using FilterScreenFactory = std::function<std::shared_ptr<kit::ViewController>(RaceBroadcastMainViewController&, const LiveBroadcastViewController::Races&, std::shared_ptr<RaceFilterByObject>)>;

    RaceBroadcastMainViewController();
    ~RaceBroadcastMainViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    RaceBroadcastMainView& mainView();
    const std::shared_ptr<SelectToolBar>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<LiveBroadcastHeaderContentViewController>& liveBroadcastViewController() const { return m_liveBroadcastViewController; }
    const std::shared_ptr<BeginSoonViewController>& beginSoonViewController() const { return m_beginSoonViewController; }
    const std::shared_ptr<LatestFinishedViewController>& latestFinishedViewController() const { return m_latestFinishedViewController; }
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_childScreens.currentViewController(); }

    const std::shared_ptr<RaceFilterByObject>& raceFilterByObject() const { return m_raceFilterByObject; }
    // Keeps the confirmed filter and hands it to the live list at once.
    void setRaceFilterByObject(std::shared_ptr<RaceFilterByObject>);

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;
    // Shows the child in the content view; the child shown before leaves (it is kept).
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);
    // A right swipe selects the previous segment, a left swipe the next one.
    void hadleSwipe(kit::SwipeGestureRecognizer*) override;
    void settingsAction(kit::Control*);
    void filterButtonClick(kit::Control*);

private:
    friend class RaceBroadcastMainViewControllerTestApi;

    // Puts the filter screen's maker; an empty one puts the app's back.
    static void setFilterScreenFactory(FilterScreenFactory);
    const std::shared_ptr<NavigationBarButton>& filterButton() const { return m_filterButton; }
    const std::shared_ptr<NavigationBarButton>& settingsButton() const { return m_settingsButton; }

    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<LiveBroadcastHeaderContentViewController> m_liveBroadcastViewController;
    std::shared_ptr<BeginSoonViewController> m_beginSoonViewController;
    std::shared_ptr<LatestFinishedViewController> m_latestFinishedViewController;
    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<RaceFilterByObject> m_raceFilterByObject;
    std::shared_ptr<NavigationBarButton> m_filterButton;
    std::shared_ptr<NavigationBarButton> m_settingsButton;
};
