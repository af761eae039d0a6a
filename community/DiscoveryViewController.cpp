#include "community/DiscoveryViewController.h"

#include "community/NewsContentViewController.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/TipsOpener.h"

namespace {

constexpr const char* SegmentKeys[] = { "latest_news", "host_race", "rank_list" };

enum Segment : int64_t {
    News = 0,
    HotRaces = 1,
    RankLists = 2,
};

}

std::vector<const char*> DiscoveryViewController::segmentTitleKeys() const
{
    return { std::begin(SegmentKeys), std::end(SegmentKeys) };
}

void DiscoveryViewController::viewDidLoad()
{
    BaseSegmentContainerViewController::viewDidLoad();
    auto self = sharedAs<DiscoveryViewController>();
    for (auto direction : { kit::SwipeDirectionRight, kit::SwipeDirectionLeft }) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(self, KIT_ACTION(&DiscoveryViewController::hadleSwipe));
        view()->addGestureRecognizer(swipe);
    }
    view()->setUserInteractionEnabled(true);
    toolBar()->setSelectedIndex(static_cast<uint64_t>(News));
}

void DiscoveryViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    std::shared_ptr<kit::ViewController> child;
    switch (index) {
    case News:
        if (!m_newsContentViewController)
            m_newsContentViewController = std::make_shared<NewsContentViewController>();
        child = m_newsContentViewController;
        break;
    case HotRaces:
        if (!m_hotRacesViewController) {
            if (auto* opener = ScreenOpener<RacesOpener>::current())
                m_hotRacesViewController = opener->makeHotRacesViewController();
        }
        child = m_hotRacesViewController;
        break;
    case RankLists:
        if (!m_rankListContentViewController) {
            if (auto* opener = ScreenOpener<TipsOpener>::current())
                m_rankListContentViewController = opener->makeRankListContentViewController();
        }
        child = m_rankListContentViewController;
        break;
    default:
        return;
    }
    exchangeViewController(child);
}

void DiscoveryViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    if (!swipe)
        return;
    const auto selected = toolBar()->selectedIndex();
    const auto count = toolBar()->buttons().size();
    if (selected == SelectToolBar::NotFound)
        return;
    if (swipe->direction() & kit::SwipeDirectionRight) {
        if (selected > 0)
            toolBar()->setSelectedIndex(selected - 1);
    } else if (swipe->direction() & kit::SwipeDirectionLeft) {
        if (selected + 1 < count)
            toolBar()->setSelectedIndex(selected + 1);
    }
}

void DiscoveryViewController::openHotNews()
{
    toolBar()->setSelectedIndex(static_cast<uint64_t>(News));
    if (m_newsContentViewController)
        m_newsContentViewController->openHotNews();
}
