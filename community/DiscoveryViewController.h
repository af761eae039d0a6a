#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/SelectToolBar.h"

#include <memory>

class NewsContentViewController;

// The discovery tab: a three-segment bar in the navigation bar ("latest_news", "host_race",
// "rank_list", 210 pt wide and centred, fading in each time the tab shows and gone while it does
// not) over one of three pages: the news tab, the hot matches list and the rank lists, each made
// on its segment's first choice and kept. A sideways swipe moves one segment. Made once by the root
// screen and kept. Main thread.
class DiscoveryViewController : public BaseHudViewController, public SelectToolBarDelegate {
public:
    static constexpr double BarWidth = 210;
    static constexpr double FadeDuration = 0.25;

    DiscoveryViewController() = default;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<SelectToolBar>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<NewsContentViewController>& newsContentViewController() const { return m_newsContentViewController; }
    const std::shared_ptr<kit::ViewController>& hotRacesViewController() const { return m_hotRacesViewController; }
    const std::shared_ptr<kit::ViewController>& rankListContentViewController() const { return m_rankListContentViewController; }
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_currentViewController.lock(); }

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;
    void hadleSwipe(kit::SwipeGestureRecognizer*) override;
    // The news page with its hot feed in front.
    void openHotNews();

private:
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);

    std::shared_ptr<SelectToolBar> m_toolBar;
    std::shared_ptr<NewsContentViewController> m_newsContentViewController;
    std::shared_ptr<kit::ViewController> m_hotRacesViewController;
    std::shared_ptr<kit::ViewController> m_rankListContentViewController;
    std::weak_ptr<kit::ViewController> m_currentViewController;
};
