/*
 * Runs a tab that shows one of three match lists at a time. Toolbar taps and swipes both end in a
 * change of the toolbar's selected index; the toolbar reports it to
 * selectToolBarSelectedButtonDidChanged, which makes the list if needed and hands it to the child
 * switcher. The switcher's callback asks for a layout, and viewDidLayoutSubviews then sizes the
 * child and the toolbar. The toolbar sits in the navigation bar, outside this screen's own view,
 * so it is put in and taken out as the screen appears and disappears. The filter travels as a copy
 * to the filter screen and comes back through setRaceFilterByObject.
 */
#include "races/RaceBroadcastMainViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "races/RaceFilterMainViewController.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/SegmentedContainer.h"
#include "ui/openers/ProfileOpener.h"

namespace {

constexpr kit::Rect SettingsButtonFrame { 0, 0, 18, 18 };
constexpr kit::Rect FilterButtonFrame { 0, 0, 50, 44 };
constexpr double SegmentFontSize = 11;
// The segment numbers are positions in the title list given to makeNavigationBar in viewDidLoad,
// so the two must keep the same order.
constexpr long LiveSegment = 0;
constexpr long BeginSoonSegment = 1;
constexpr long FinishedSegment = 2;

// The app's filter screen, for the tab's live matches and the copy of its filter.
std::shared_ptr<kit::ViewController> makeFilterScreen(RaceBroadcastMainViewController& tab, const LiveBroadcastViewController::Races& races, std::shared_ptr<RaceFilterByObject> filter)
{
    // The matches are passed as a new container built from the iterator range, not as a reference
    // to the live list's own. The tab must be owned by a shared_ptr, because shared_from_this is
    // used to give the screen its way back.
    auto screen = std::make_shared<RaceFilterMainViewController>();
    screen->setOriginalDataSource({ races.begin(), races.end() });
    screen->setRaceFilterByObject(std::move(filter));
    screen->setRaceBroadcastMainViewController(std::static_pointer_cast<RaceBroadcastMainViewController>(tab.shared_from_this()));
    return screen;
}

RaceBroadcastMainViewController::FilterScreenFactory& filterScreenFactory()
{
    // Made on first use and deliberately not deleted, so no destructor runs for it at program
    // exit. The reference returned lets setFilterScreenFactory replace the value in place.
    static auto* factory = new RaceBroadcastMainViewController::FilterScreenFactory(makeFilterScreen);
    return *factory;
}

}

void RaceBroadcastMainViewController::setFilterScreenFactory(FilterScreenFactory factory)
{
    filterScreenFactory() = factory ? std::move(factory) : FilterScreenFactory(makeFilterScreen);
}

// The callback only requests a layout; the child's frame is set later in viewDidLayoutSubviews,
// once the content view has its own size.
RaceBroadcastMainViewController::RaceBroadcastMainViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

// The toolbar's superview belongs to the navigation bar and can hold it after this screen is gone,
// so it is detached here. It is null when viewDidLoad has not run.
RaceBroadcastMainViewController::~RaceBroadcastMainViewController()
{
    if (m_toolBar)
        m_toolBar->removeFromSuperview();
}

void RaceBroadcastMainViewController::loadView()
{
    setView(std::make_shared<RaceBroadcastMainView>());
}

RaceBroadcastMainView& RaceBroadcastMainViewController::mainView()
{
    // The cast holds because loadView installs a RaceBroadcastMainView; a change there must be
    // matched here.
    return static_cast<RaceBroadcastMainView&>(*view());
}

void RaceBroadcastMainViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<RaceBroadcastMainViewController>();
    // Replaces the light grey that the view's constructor set.
    view()->setBackgroundColor(kit::Color::clearColor());
    // One recogniser is made for each direction. Both call hadleSwipe, which reads the direction
    // from the recogniser it gets.
    for (unsigned direction : { kit::SwipeDirectionRight, kit::SwipeDirectionLeft }) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(self, KIT_ACTION(&RaceBroadcastMainViewController::hadleSwipe));
        view()->addGestureRecognizer(swipe);
    }
    view()->setUserInteractionEnabled(true);

    m_settingsButton = std::make_shared<NavigationBarButton>(SettingsButtonFrame);
    m_settingsButton->setPostion(1);
    m_settingsButton->setImage(kit::Image::imageNamed("setting_normal"), kit::ControlStateNormal);
    m_settingsButton->setImage(kit::Image::imageNamed("setting_click"), kit::ControlStateHighlighted);
    m_settingsButton->setImage(kit::Image::imageNamed("setting_click"), kit::ControlStateSelected);
    m_settingsButton->addTarget(self, KIT_ACTION(&RaceBroadcastMainViewController::settingsAction), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_settingsButton));

    m_filterButton = std::make_shared<NavigationBarButton>(FilterButtonFrame);
    m_filterButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_filterButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateHighlighted);
    m_filterButton->setTitleColor(ColorAdditional::textGrayColor(), kit::ControlStateDisabled);
    m_filterButton->setPostion(0);
    m_filterButton->setTitle(kit::localizedString("filter"), kit::ControlStateNormal);
    m_filterButton->addTarget(self, KIT_ACTION(&RaceBroadcastMainViewController::filterButtonClick), kit::ControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<kit::BarButtonItem>(m_filterButton));

    // The toolbar comes after the filter button because selectToolBarSelectedButtonDidChanged uses
    // m_filterButton without a null check. The delegate is set before the first selection, so that
    // the report of it reaches this screen and brings up the live list.
    m_toolBar = SegmentedContainer::makeNavigationBar({ kit::localizedString("race_broadcasting"), kit::localizedString("race_begin_soon"), kit::localizedString("race_ended") }, SegmentFontSize);
    m_toolBar->setDelegate(self);
    m_toolBar->setSelectedIndex(LiveSegment);
}

void RaceBroadcastMainViewController::viewWillAppear(bool animated)
{
    // Without a navigation controller there is no title area, and the toolbar stays unplaced. The
    // layout request leads to viewDidLayoutSubviews, which gives the toolbar its width.
    BaseHudViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        SegmentedContainer::showInTitleArea(*navigation, { m_toolBar }, AppearDuration, SegmentedContainer::BarVisibility::AsItIs);
    view()->setNeedsLayout();
}

void RaceBroadcastMainViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    SegmentedContainer::removeFromTitleArea({ m_toolBar });
}

void RaceBroadcastMainViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // Brings the content view's frame up to date first; otherwise the child would be given the
    // bounds of the previous layout, for example after a rotation.
    mainView().layoutIfNeeded();
    if (auto current = currentViewController())
        current->view()->setFrame(mainView().bottomContentView()->bounds());
    SegmentedContainer::layoutInTitleArea(*m_toolBar, SegmentsWidth);
}

// A list is created on its first selection and reused afterwards. The filter button follows the
// segment, as only the live list takes a filter. An unknown index leaves both the shown list and
// the button as they are.
void RaceBroadcastMainViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    switch (index) {
    case LiveSegment:
        if (!m_liveBroadcastViewController)
            m_liveBroadcastViewController = std::make_shared<LiveBroadcastHeaderContentViewController>();
        exchangeViewController(m_liveBroadcastViewController);
        m_filterButton->setHidden(false);
        break;
    case BeginSoonSegment:
        if (!m_beginSoonViewController)
            m_beginSoonViewController = std::make_shared<BeginSoonViewController>();
        exchangeViewController(m_beginSoonViewController);
        m_filterButton->setHidden(true);
        break;
    case FinishedSegment:
        if (!m_latestFinishedViewController)
            m_latestFinishedViewController = std::make_shared<LatestFinishedViewController>();
        exchangeViewController(m_latestFinishedViewController);
        m_filterButton->setHidden(true);
        break;
    default:
        break;
    }
}

void RaceBroadcastMainViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *mainView().bottomContentView());
}

void RaceBroadcastMainViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    // The selection moves one step and stops at the ends. With three buttons last is 2: a left
    // swipe on 1 selects 2, another one does nothing, and a right swipe on 0 does nothing either.
    // Only the toolbar's index is changed here; the list follows through the delegate call.
    if (!swipe)
        return;
    const uint64_t selected = m_toolBar->selectedIndex();
    // The size is unsigned, so subtracting 1 from an empty list would wrap round to a huge number;
    // 0 is used instead.
    const uint64_t last = m_toolBar->buttons().empty() ? 0 : m_toolBar->buttons().size() - 1;
    // NotFound means that no segment is selected, so there is no position to step from.
    if (selected == SelectToolBar::NotFound)
        return;
    if ((swipe->direction() & kit::SwipeDirectionRight) && selected > 0)
        m_toolBar->setSelectedIndex(selected - 1);
    else if ((swipe->direction() & kit::SwipeDirectionLeft) && selected < last)
        m_toolBar->setSelectedIndex(selected + 1);
}

void RaceBroadcastMainViewController::settingsAction(kit::Control*)
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    if (auto* opener = ScreenOpener<ProfileOpener>::current())
        opener->openSettings(*navigation);
}

void RaceBroadcastMainViewController::filterButtonClick(kit::Control*)
{
    // The filter screen opens only from the live segment and only when the live list has matches
    // to filter.
    if (m_toolBar->selectedIndex() != LiveSegment || !m_liveBroadcastViewController)
        return;
    const auto& list = m_liveBroadcastViewController->liveBroadcastViewController();
    if (!list || !list->originalRaces() || list->originalRaces()->empty())
        return;
    // The filter screen works on a separate object, so leaving it without confirming keeps
    // m_raceFilterByObject as it was. With no filter kept yet, it starts from a default one.
    auto copy = m_raceFilterByObject ? std::make_shared<RaceFilterByObject>(*m_raceFilterByObject) : std::make_shared<RaceFilterByObject>();
    auto* navigation = navigationController();
    const auto& factory = filterScreenFactory();
    if (!navigation || !factory)
        return;
    // A factory may return null, in which case nothing is pushed.
    if (auto screen = factory(*this, *list->originalRaces(), std::move(copy)))
        navigation->pushViewController(screen, true);
}

void RaceBroadcastMainViewController::setRaceFilterByObject(std::shared_ptr<RaceFilterByObject> filter)
{
    // Null is accepted: it clears the kept filter, and the next filterButtonClick starts from a
    // default one. The live list receives the same shared object that is kept here, not a copy.
    m_raceFilterByObject = std::move(filter);
    if (m_liveBroadcastViewController && m_liveBroadcastViewController->liveBroadcastViewController())
        m_liveBroadcastViewController->liveBroadcastViewController()->setRaceFilterByObject(m_raceFilterByObject);
}
