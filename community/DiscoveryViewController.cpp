/*
 * Connects a segmented bar to three child pages. Swipes and openHotNews do not exchange pages
 * themselves: they set the bar's selected index, and the exchange is done in
 * selectToolBarSelectedButtonDidChanged, the bar's delegate method. That method makes a missing
 * page, keeps it in its member and hands it to the exchange. The bar is built in viewDidLoad, put
 * in the navigation bar on each appearance and taken out on each disappearance, so code that uses
 * it needs the view to have loaded.
 */
#include "community/DiscoveryViewController.h"

#include "community/NewsContentViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "ui/ScreenOpener.h"
#include "ui/SegmentedContainer.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/TipsOpener.h"

namespace {

constexpr double ButtonFontSize = 11;
// The order must match Segment, because a title's position is the index the bar reports: position
// 1 shows "host_race" and selects HotRaces.
constexpr const char* SegmentKeys[] = { "latest_news", "host_race", "rank_list" };

enum Segment : int64_t {
    News = 0,
    HotRaces = 1,
    RankLists = 2,
};

}

void DiscoveryViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::clearColor());
    auto self = sharedAs<DiscoveryViewController>();
    // One recognizer is made for each direction; both call the same handler, which tells them
    // apart by direction().
    for (auto direction : { kit::SwipeDirectionRight, kit::SwipeDirectionLeft }) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(self, KIT_ACTION(&DiscoveryViewController::hadleSwipe));
        view()->addGestureRecognizer(swipe);
    }
    view()->setUserInteractionEnabled(true);

    std::vector<std::string> titles;
    for (const char* key : SegmentKeys)
        titles.push_back(kit::localizedString(key));
    m_toolBar = SegmentedContainer::makeNavigationBar(titles, ButtonFontSize);
    // Set before the first selection below, so that a notification sent by that selection finds
    // its receiver and can bring up the news page.
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(self));
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(News));
}

void DiscoveryViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    SegmentedContainer::showInTitleArea(*navigation, { m_toolBar }, FadeDuration);
    // Asks for a layout pass because viewDidLayoutSubviews is what positions the bar, which has
    // only just been put into the title area.
    view()->setNeedsLayout();
}

void DiscoveryViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    SegmentedContainer::removeFromTitleArea({ m_toolBar });
}

void DiscoveryViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // The shown page is held weakly, so it may be absent, for instance before the first exchange;
    // then only the bar is laid out.
    if (auto current = m_currentViewController.lock())
        current->view()->setFrame(view()->bounds());
    SegmentedContainer::layoutInTitleArea(*m_toolBar, BarWidth);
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
        // Without a registered opener the member stays null, so the next choice of this segment
        // tries again. The rank lists work the same way.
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
        // An index outside the three segments leaves the shown page in place.
        return;
    }
    exchangeViewController(child);
}

void DiscoveryViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    SegmentedContainer::exchange(*this, m_currentViewController, child);
}

void DiscoveryViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    if (!swipe)
        return;
    const auto selected = m_toolBar->selectedIndex();
    const auto count = m_toolBar->buttons().size();
    // Checked before the arithmetic below, which would otherwise take the marker for a position.
    if (selected == SelectToolBar::NotFound)
        return;
    // A swipe to the right goes back one segment and one to the left goes forward, without
    // wrapping: with 3 segments, right from 1 gives 0, while left from 2 fails 2 + 1 < 3 and
    // changes nothing.
    if (swipe->direction() & kit::SwipeDirectionRight) {
        if (selected > 0)
            m_toolBar->setSelectedIndex(selected - 1);
    } else if (swipe->direction() & kit::SwipeDirectionLeft) {
        if (selected + 1 < count)
            m_toolBar->setSelectedIndex(selected + 1);
    }
}

void DiscoveryViewController::openHotNews()
{
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(News));
    // Tested after the selection, since choosing the segment is what can create the page. If there
    // is still none, only the segment changes.
    if (m_newsContentViewController)
        m_newsContentViewController->openHotNews();
}
