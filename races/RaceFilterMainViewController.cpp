/*
 * Hosts the two filter pages under a segmented bar, creating each page when it is first selected
 * and keeping it for later. A selection gives the page the live matches, then either the
 * carried-over hidden set or a rerun of its quick choice, and puts it on screen. The done button
 * takes its result from the page the bar points at. The matches and the filter have to be set
 * before the view loads, since the saved segment is selected in viewDidLoad.
 */
#include "races/RaceFilterMainViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceFilterByLeagueViewController.h"
#include "races/RaceFilterByPanKouViewController.h"
#include "races/RaceFilterPageView.h"
#include "service/KXConfigManager.h"
#include "ui/NavigationBarButton.h"
#include "ui/SegmentedContainer.h"

namespace {

constexpr kit::Rect DoneButtonFrame { 0, 0, 40, 30 };
constexpr double RaceFilterMainSegmentFontSize = 11;

}

RaceFilterMainViewController::RaceFilterMainViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

RaceFilterMainViewController::~RaceFilterMainViewController()
{
    // The bar sits in the navigation bar, not in this screen's view, so it would not go away with
    // that view. It is null if the view never loaded.
    if (m_toolBar)
        m_toolBar->removeFromSuperview();
}

void RaceFilterMainViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<RaceFilterMainViewController>();
    m_isNeedAssignData = true;
    // Selecting a page reads the filter's array, so a null filter is replaced by an empty one that
    // hides nothing.
    if (!m_raceFilterByObject)
        m_raceFilterByObject = std::make_shared<RaceFilterByObject>();

    m_doneButton = std::make_shared<NavigationBarButton>(DoneButtonFrame);
    m_doneButton->setPostion(1);
    m_doneButton->setTitle(kit::localizedString("done"), kit::ControlStateNormal);
    for (unsigned long state : { kit::ControlStateNormal, kit::ControlStateHighlighted, kit::ControlStateDisabled })
        m_doneButton->setTitleColor(kit::Color::whiteColor(), state);
    m_doneButton->addTarget(self, KIT_ACTION(&RaceFilterMainViewController::doneButtonClick), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_doneButton));

    m_toolBar = SegmentedContainer::makeNavigationBar({ kit::localizedString("filter_league"), kit::localizedString("filter_pankou") }, RaceFilterMainSegmentFontSize);
    // The delegate is set before the index, so a selection reported by the next call reaches this
    // screen and can open the saved page.
    m_toolBar->setDelegate(std::static_pointer_cast<SelectToolBarDelegate>(self));
    m_toolBar->setSelectedIndex(static_cast<uint64_t>(KXConfigManager::sharedInstance().raceFilterByLevel1()));
}

void RaceFilterMainViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        SegmentedContainer::showInTitleArea(*navigation, { m_toolBar }, AppearDuration, SegmentedContainer::BarVisibility::AsItIs);
    view()->setNeedsLayout();
}

void RaceFilterMainViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    // Pairs with viewWillAppear, which puts the bar back each time; the navigation bar is shared
    // with the other screens on the stack.
    SegmentedContainer::removeFromTitleArea({ m_toolBar });
}

void RaceFilterMainViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(view()->bounds());
    SegmentedContainer::layoutInTitleArea(*m_toolBar, SegmentsWidth);
}

void RaceFilterMainViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    std::shared_ptr<RaceFilterPageViewController> page;
    if (index == LeaguePage) {
        if (!m_raceFilterByLeagueViewController)
            m_raceFilterByLeagueViewController = std::make_shared<RaceFilterByLeagueViewController>();
        page = m_raceFilterByLeagueViewController;
    } else if (index == PanKouPage) {
        if (!m_raceFilterByPanKouViewController)
            m_raceFilterByPanKouViewController = std::make_shared<RaceFilterByPanKouViewController>();
        page = m_raceFilterByPanKouViewController;
    } else {
        return;
    }
    // The matches come first, because a quick choice works out its hidden set from them.
    page->setOriginalDataSource(m_originalDataSource);
    // The carried-over values are league ids or line texts depending on the page, so they are
    // handed over once, to the first page shown, and the flag is then cleared.
    if (m_isNeedAssignData) {
        page->setSelectArray(m_raceFilterByObject->filterArray());
        m_isNeedAssignData = false;
    } else {
        // A page whose view is not loaded yet loads it first (at its first quick choice).
        page->view();
        auto& bar = page->toolbar();
        // Setting the index to the value it already has is intended: it runs the quick choice
        // again for the matches just given.
        bar.setSelectedIndex(bar.selectedIndex());
    }
    exchangeViewController(page);
}

void RaceFilterMainViewController::exchangeViewController(const std::shared_ptr<RaceFilterPageViewController>& page)
{
    m_childScreens.show(page, *view());
}

void RaceFilterMainViewController::doneButtonClick(kit::Control*)
{
    const uint64_t index = m_toolBar->selectedIndex();
    std::shared_ptr<RaceFilterPageViewController> page;
    auto result = std::make_shared<RaceFilterByObject>();
    // The page must have been created as well as selected; otherwise nothing is confirmed.
    if (index == LeaguePage && m_raceFilterByLeagueViewController) {
        page = m_raceFilterByLeagueViewController;
        result->setFilterType(RaceFilterByObject::FilterType::ByLeague);
    } else if (index == PanKouPage && m_raceFilterByPanKouViewController) {
        page = m_raceFilterByPanKouViewController;
        result->setFilterType(m_raceFilterByPanKouViewController->filterType());
    } else {
        return;
    }
    // The check stands before the first write, so a refusal leaves the settings and the tab's
    // filter as they were.
    if (page->hidesEveryGroup()) {
        // The notice hides itself after the HUD's delay; the screen takes touches again then.
        sharedHudWithErrorText(kit::localizedString(index == LeaguePage ? "filter_no_league_tips" : "filter_no_pankou_tips"), {});
        return;
    }
    auto& settings = KXConfigManager::sharedInstance();
    // These two values pick the page and the quick choice at the next opening. Confirming
    // over/under stores 1 and 1, which viewDidLoad and the page's initialQuickChoice turn back
    // into the odds-line page with that market.
    settings.setRaceFilterByLevel1(static_cast<int64_t>(index));
    settings.setRaceFilterByLevel2(static_cast<int64_t>(page->toolbar().selectedIndex()));
    // A page without a hidden set gives an empty array, which hides nothing.
    result->setFilterArray(page->selectArray().value_or(std::vector<std::string> {}));
    // The tab is held weakly; if it is gone, the result is dropped, but the settings stay saved
    // and the screen still goes back.
    if (auto tab = m_raceBroadcastMainViewController.lock())
        tab->setRaceFilterByObject(result);
    navigationBackAction(nullptr);
}
