/*
 * Drives the tab switching of the root screen. A button tap, or the notification that asks for hot
 * posts, ends in a tab action, which builds a short-lived Tab row and passes it to switchTo with
 * the member that keeps that tab's screen. switchTo marks the button, makes the screen on first
 * use, swaps it in and then sets title and bar colour. Placing the child is a separate step: the
 * child switcher's callback only asks for layout, and viewDidLayoutSubviews then sets the frame.
 * The unread dot stores no count; it is worked out from the session each time.
 */
#include "app/MasterViewController.h"

#include "app/MasterView.h"
#include "community/DiscoveryViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "profile/MyProfileViewController.h"
#include "races/RaceBroadcastMainViewController.h"
#include "races/RaceDatasMainViewController.h"
#include "races/RaceSchedulesMainViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "ui/ColorAdditional.h"
#include "ui/VerticalButton.h"
#include "ui/ViewPosition.h"

#include <optional>

namespace {

constexpr const char* MasterBarColor = "087F5C";
constexpr const char* MyProfileBarColor = "098E67";

}

// One row of the tab table: the button, the screen title key (none clears the title), the bar
// colour and how the screen is made.
struct MasterViewController::Tab {
    // Both references in the row point to objects that outlive it, and the row itself ends with
    // the switchTo call it is built for, so it must not be stored.
    VerticalButton& button;
    const char* titleKey;
    const char* barColor;
    const ScreenMaker& make;
};

MasterViewController::TabScreens MasterViewController::defaultTabScreens()
{
    TabScreens screens;
    screens.races = [] { return std::make_shared<RaceBroadcastMainViewController>(); };
    screens.schedules = [] { return std::make_shared<RaceSchedulesMainViewController>(); };
    screens.discovery = [] { return std::make_shared<DiscoveryViewController>(); };
    screens.datas = [] { return std::make_shared<RaceDatasMainViewController>(); };
    screens.myProfile = [] { return std::make_shared<MyProfileViewController>(); };
    // The tab's screen is kept under the base type, so the cast is what reaches openHotNews. A
    // discovery screen of another type, as a caller's own TabScreens may make, is left alone.
    screens.openHotNews = [](kit::ViewController& discovery) {
        if (auto* screen = dynamic_cast<DiscoveryViewController*>(&discovery))
            screen->openHotNews();
    };
    return screens;
}

// The callback may capture this because the switcher is a member of this object. It sets no frame
// itself, so the new child gets its size in the next layout pass.
MasterViewController::MasterViewController(TabScreens screens)
    : m_tabScreens(std::move(screens))
    , m_childScreens(*this, [this](kit::ViewController&) { masterView().setNeedsLayout(); })
{
}

// The cast is unchecked and relies on loadView having set a MasterView; setting another type of
// view there would break each use of this method.
MasterView& MasterViewController::masterView()
{
    return static_cast<MasterView&>(*view());
}

void MasterViewController::loadView()
{
    setView(std::make_shared<MasterView>());
}

void MasterViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto& root = masterView();
    root.setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    // The buttons hold this screen weakly.
    auto self = sharedAs<MasterViewController>();
    root.races().addTarget(self, KIT_ACTION(&MasterViewController::racesAction), kit::ControlEventTouchUpInside);
    root.schedules().addTarget(self, KIT_ACTION(&MasterViewController::schedulesAction), kit::ControlEventTouchUpInside);
    root.discovery().addTarget(self, KIT_ACTION(&MasterViewController::discoveryAction), kit::ControlEventTouchUpInside);
    root.datas().addTarget(self, KIT_ACTION(&MasterViewController::datasAction), kit::ControlEventTouchUpInside);
    root.myProfile().addTarget(self, KIT_ACTION(&MasterViewController::myProfileAction), kit::ControlEventTouchUpInside);
    // Takes the same path as a tap, so the first tab's screen is made while this view loads and
    // the other four wait until they are chosen.
    racesAction(&root.races());
    setupDotView();

    // One handler serves all three names because it ignores the notification and reads the counts
    // afresh.
    auto dot = [this](const kit::Notification&) { setupDotView(); };
    observeNotification(NotificationMessageCountChanged, dot);
    observeNotification(NotificationPhotoDidUpdated, dot);
    // The dot also follows a logout, which clears the counts with the session.
    observeNotification(kNotificationLogout, dot);
    observeNotification(kNotificationOpenHotNews, [this](const kit::Notification&) { openHotNews(); });
}

void MasterViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto current = currentViewController();
    if (!current || !current->isViewLoaded())
        return;
    auto& root = masterView();
    // The child first takes the whole content area, then its height is cut by the bar: content 600
    // points high leaves 550 for the child.
    current->view()->setFrame(root.contentView().bounds());
    ViewPosition::resizeToHeight(*current->view(), root.contentView().bounds().height() - MasterView::BarHeight);
}

void MasterViewController::racesAction(kit::Control*)
{
    switchTo({ masterView().races(), nullptr, MasterBarColor, m_tabScreens.races }, m_raceBroadcastMainViewController);
}

void MasterViewController::schedulesAction(kit::Control*)
{
    switchTo({ masterView().schedules(), "master_schedules", MasterBarColor, m_tabScreens.schedules }, m_raceSchedulesMainViewController);
}

void MasterViewController::discoveryAction(kit::Control*)
{
    switchTo({ masterView().discovery(), nullptr, MasterBarColor, m_tabScreens.discovery }, m_discoveryViewController);
}

void MasterViewController::datasAction(kit::Control*)
{
    switchTo({ masterView().datas(), "master_datas", MasterBarColor, m_tabScreens.datas }, m_raceDatasMainViewController);
}

void MasterViewController::myProfileAction(kit::Control*)
{
    switchTo({ masterView().myProfile(), "master_myprofile", MyProfileBarColor, m_tabScreens.myProfile }, m_myProfileMainViewController);
}

// The slot is the tab's own member, passed by reference, so a screen made here is found again at
// the next switch. When the maker is empty or returns null, the slot stays null, the earlier child
// remains and the next choice tries again; button, title and colour still change.
void MasterViewController::switchTo(const Tab& tab, std::shared_ptr<kit::ViewController>& slot)
{
    // Clearing all five first means the earlier tab need not be remembered. In the other order the
    // new button would lose its selection again.
    cancelAllButtonSelected();
    tab.button.setSelected(true);
    if (!slot && tab.make)
        slot = tab.make();
    if (slot)
        exchangeViewController(slot);
    setTitle(tab.titleKey ? std::optional<std::string>(kit::localizedString(tab.titleKey)) : std::nullopt);
    // Without a navigation controller there is no bar to colour, and the rest of the switch still
    // holds.
    if (auto* navigation = navigationController())
        navigation->navigationBar().setBarTintColor(kit::Color::colorWithHexRGB(tab.barColor));
}

void MasterViewController::cancelAllButtonSelected()
{
    auto& root = masterView();
    for (VerticalButton* button : { &root.races(), &root.schedules(), &root.discovery(), &root.datas(), &root.myProfile() })
        button->setSelected(false);
}

void MasterViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& screen)
{
    m_childScreens.show(screen, masterView().contentView());
    // The items are taken over at the moment of the switch. If the child later sets a different
    // item, the bar shows it only after the tab is chosen again.
    navigationItem().setRightBarButtonItem(screen->navigationItem().rightBarButtonItem());
    navigationItem().setLeftBarButtonItem(screen->navigationItem().leftBarButtonItem());
}

void MasterViewController::setupDotView()
{
    auto& session = NetworkManager::manager().session();
    // No session counts as 0, which hides the dot. With a session, 0 comments and 2 notifications
    // give 2, so it shows.
    int64_t unread = session ? session->unreadCommentCount() + session->unreadNotificationCount() : 0;
    masterView().dotView().setHidden(unread < 1);
}

void MasterViewController::openHotNews()
{
    // The switch must come first: it fills the discovery slot on first use, and the call below
    // needs that screen. With no screen or no hook, only the tab changes.
    discoveryAction(nullptr);
    if (m_discoveryViewController && m_tabScreens.openHotNews)
        m_tabScreens.openHotNews(*m_discoveryViewController);
}
