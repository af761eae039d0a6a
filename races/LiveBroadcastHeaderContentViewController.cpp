/*
 * Keeps one quick filter in m_filterBy and makes the three buttons and the hosted list follow it.
 * A tap goes through toggleFilter, which needs a session, to setFilterBy, which stores the code,
 * repaints the buttons and has the list rebuild its rows from the records it already holds. When
 * toggleFilter refuses, the tap's handler opens the login gate or the tips card instead. The views
 * are made in viewDidLoad and get their frames in viewDidLayoutSubviews.
 */
#include "races/LiveBroadcastHeaderContentViewController.h"

#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "ui/AccountGates.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/races/RaceArrayAdditional.h"

LiveBroadcastHeaderContentViewController::LiveBroadcastHeaderContentViewController() = default;

LiveBroadcastHeaderContentViewController::~LiveBroadcastHeaderContentViewController() = default;

void LiveBroadcastHeaderContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    m_filterBy = RaceQuickFilter::All;

    // Added first, so it lies behind the buttons and the list.
    m_bgImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("table_bg_iphone6"));
    view()->addSubview(m_bgImageView);

    m_headerView = std::make_shared<RaceTableHeaderView>();
    m_headeLeftButton = m_headerView->leftButton();
    m_headeMiddleButton = m_headerView->middleButton();
    m_headeRightButton = m_headerView->rightButton();
    // Has to follow the three assignments above, because it uses the buttons without a null check.
    updateButtonStates();
    auto self = sharedAs<LiveBroadcastHeaderContentViewController>();
    m_headeLeftButton->addTarget(self, KIT_ACTION(&LiveBroadcastHeaderContentViewController::didFocusButtonClick), kit::ControlEventTouchUpInside);
    m_headeMiddleButton->addTarget(self, KIT_ACTION(&LiveBroadcastHeaderContentViewController::didCornerButtonClick), kit::ControlEventTouchUpInside);
    m_headeRightButton->addTarget(self, KIT_ACTION(&LiveBroadcastHeaderContentViewController::didFavButtonClick), kit::ControlEventTouchUpInside);
    view()->addSubview(m_headerView);

    m_liveBroadcastViewController = std::make_shared<LiveBroadcastViewController>();
    // Handed over directly, without setFilterBy: the list has no records yet, so there are no rows
    // to rebuild.
    m_liveBroadcastViewController->setFilterBy(m_filterBy);
    addChildViewController(m_liveBroadcastViewController);
    view()->addSubview(m_liveBroadcastViewController->view());

    std::weak_ptr<LiveBroadcastHeaderContentViewController> weakSelf = sharedAs<LiveBroadcastHeaderContentViewController>();
    // Goes through setFilterBy so that buttons and list change together; with "all" already chosen
    // the rebuild is spared.
    observeNotification(kNotificationLogout, [weakSelf](const kit::Notification&) {
        if (auto container = weakSelf.lock(); container && container->m_filterBy != RaceQuickFilter::All)
            container->setFilterBy(RaceQuickFilter::All);
    });
}

void LiveBroadcastHeaderContentViewController::viewWillDisappear(bool animated)
{
    BaseHudViewController::viewWillDisappear(animated);
    // Not animated, since the screen it belongs to is already leaving.
    if (m_finalShotTipsView && m_finalShotTipsView->isPresented())
        m_finalShotTipsView->dismissAnimated(false);
}

void LiveBroadcastHeaderContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    const kit::Rect bounds = view()->bounds();
    m_bgImageView->setFrame(bounds);
    m_headerView->setFrame({ 0, 0, bounds.width(), HeaderHeight });
    m_headerView->setNeedsLayout();
    // The list starts 1 below the header's bottom edge. At a height of 500 the header covers 0 to
    // 40.5 and the list gets 500 - 41.5 = 458.5.
    if (m_liveBroadcastViewController) {
        m_liveBroadcastViewController->view()->setFrame({ 0, ListTop, bounds.width(), bounds.height() - ListTop });
        m_liveBroadcastViewController->view()->setNeedsLayout();
    }
}

// Each state is computed from m_filterBy, so the button of the previous filter is cleared in the
// same pass that selects the new one.
void LiveBroadcastHeaderContentViewController::updateButtonStates()
{
    m_headeRightButton->setSelected(m_filterBy == RaceQuickFilter::Faved);
    m_headeMiddleButton->setSelected(m_filterBy == RaceQuickFilter::Corner);
    m_headeLeftButton->setSelected(m_filterBy == RaceQuickFilter::Focus);
}

// Call it only after viewDidLoad has made the buttons. The list must have the new code before
// dealTableDatasource, which reads it while choosing the rows.
void LiveBroadcastHeaderContentViewController::setFilterBy(RaceQuickFilter filterBy)
{
    m_filterBy = filterBy;
    updateButtonStates();
    if (m_liveBroadcastViewController) {
        m_liveBroadcastViewController->setFilterBy(filterBy);
        m_liveBroadcastViewController->dealTableDatasource();
    }
}

// The button's selected state decides: with Corner active, a tap on Focus finds it unselected and
// sets Focus, and a second tap finds it selected and goes back to All. False means only that there
// is no session, and then nothing has changed.
bool LiveBroadcastHeaderContentViewController::toggleFilter(kit::Button& button, RaceQuickFilter code)
{
    if (!NetworkManager::manager().session())
        return false;
    setFilterBy(button.isSelected() ? RaceQuickFilter::All : code);
    return true;
}

void LiveBroadcastHeaderContentViewController::didFocusButtonClick(kit::Button* button)
{
    // Reported before the session is checked, so taps made while logged out count too.
    kit::AnalyticsReporter::shared().event("race_sort_by_focus");
    if (!button || toggleFilter(*button, RaceQuickFilter::Focus))
        return;
    // Made once and kept, so the two targets are added once and a later tap only presents the card
    // again.
    if (!m_finalShotTipsView) {
        m_finalShotTipsView = std::make_shared<FinalShotTipsView>();
        auto self = sharedAs<LiveBroadcastHeaderContentViewController>();
        m_finalShotTipsView->closeButton().addTarget(self, KIT_ACTION(&LiveBroadcastHeaderContentViewController::closeButtonClick), kit::ControlEventTouchUpInside);
        m_finalShotTipsView->bottomButton().addTarget(self, KIT_ACTION(&LiveBroadcastHeaderContentViewController::loginButtonClick), kit::ControlEventTouchUpInside);
    }
    m_finalShotTipsView->presentAnimated(true, {}, *view());
}

void LiveBroadcastHeaderContentViewController::didCornerButtonClick(kit::Button* button)
{
    kit::AnalyticsReporter::shared().event("race_sort_by_corner");
    // The refused filter is not remembered: after logging in the user has to tap again.
    if (button && !toggleFilter(*button, RaceQuickFilter::Corner))
        AccountGates::loginGate();
}

void LiveBroadcastHeaderContentViewController::didFavButtonClick(kit::Button* button)
{
    kit::AnalyticsReporter::shared().event("race_sort_by_faved");
    if (button && !toggleFilter(*button, RaceQuickFilter::Faved))
        AccountGates::loginGate();
}

void LiveBroadcastHeaderContentViewController::closeButtonClick(kit::Control*)
{
    if (m_finalShotTipsView)
        m_finalShotTipsView->dismissAnimated(true);
}

void LiveBroadcastHeaderContentViewController::loginButtonClick(kit::Control*)
{
    // The card stays open behind the login screen.
    AccountGates::loginGate();
}
