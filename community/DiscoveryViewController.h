#pragma once

#include "ui/BaseSegmentContainerViewController.h"

#include <memory>

class NewsContentViewController;

// The discovery tab: a three-segment bar in the navigation bar ("latest_news", "host_race",
// "rank_list", 210 pt wide and centred, fading in each time the tab shows and gone while it does
// not) over one of three pages: the news tab, the hot matches list and the rank lists, each made
// on its segment's first choice and kept. A sideways swipe moves one segment. Made once by the root
// screen and kept. Main thread.
class DiscoveryViewController : public BaseSegmentContainerViewController {
public:
    static constexpr double BarWidth = 210;

    DiscoveryViewController()
        : BaseSegmentContainerViewController(BarWidth)
    {
    }

    void viewDidLoad() override;

    const std::shared_ptr<NewsContentViewController>& newsContentViewController() const { return m_newsContentViewController; }
    const std::shared_ptr<kit::ViewController>& hotRacesViewController() const { return m_hotRacesViewController; }
    const std::shared_ptr<kit::ViewController>& rankListContentViewController() const { return m_rankListContentViewController; }

    void selectToolBarSelectedButtonDidChanged(int64_t index) override;
    void hadleSwipe(kit::SwipeGestureRecognizer*) override;
    // The news page with its hot feed in front.
    void openHotNews();

protected:
    std::vector<const char*> segmentTitleKeys() const override;

private:
    std::shared_ptr<NewsContentViewController> m_newsContentViewController;
    std::shared_ptr<kit::ViewController> m_hotRacesViewController;
    std::shared_ptr<kit::ViewController> m_rankListContentViewController;
};
