#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"

#include <functional>
#include <memory>

class MasterView;

namespace kit {
class Control;
}

// The root screen of the app, the root of the window's navigation controller. No platform tab
// controller: the five buttons of its bottom bar make one tab screen its only child and show that
// child's view above the bar. Each tab screen is made the first time its button is chosen and
// then kept for the root screen's life, so a tab keeps its state while others are shown; a tab sets
// the title and the bar colour and shows its child's own bar button items. The bar carries the red
// dot of unread messages, which follows the session's unread counts and a logout;
// "kNotificationOpenHotNews" switches to the discovery tab's hot posts. The shared login screen is presented from this screen's navigation controller.
// Main thread.
class MasterViewController : public BaseHudViewController {
public:
    using ScreenMaker = std::function<std::shared_ptr<kit::ViewController>()>;
    // How the five tab screens are made, and how the discovery screen is told to show its hot
    // posts. Start-up uses the areas' screens; tests give their own.
    struct TabScreens {
        ScreenMaker races;
        ScreenMaker schedules;
        ScreenMaker discovery;
        ScreenMaker datas;
        ScreenMaker myProfile;
        std::function<void(kit::ViewController& discovery)> openHotNews;
    };
    static TabScreens defaultTabScreens();

    explicit MasterViewController(TabScreens = defaultTabScreens());

    MasterView& masterView();
    // The child shown now (none before the view has loaded).
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_childScreens.currentViewController(); }
    const std::shared_ptr<kit::ViewController>& raceBroadcastMainViewController() const { return m_raceBroadcastMainViewController; }
    const std::shared_ptr<kit::ViewController>& raceSchedulesMainViewController() const { return m_raceSchedulesMainViewController; }
    const std::shared_ptr<kit::ViewController>& discoveryViewController() const { return m_discoveryViewController; }
    const std::shared_ptr<kit::ViewController>& raceDatasMainViewController() const { return m_raceDatasMainViewController; }
    const std::shared_ptr<kit::ViewController>& myProfileMainViewController() const { return m_myProfileMainViewController; }

    void loadView() override;
    // Wires the buttons, shows the live-scores tab, sets the dot and observes the unread counts, the
    // session and the request for hot posts.
    void viewDidLoad() override;
    // The shown child fills the content area above the bar.
    void viewDidLayoutSubviews() override;

    // Switch to a tab (the sender is ignored and may be none): its button selected, its screen made
    // when needed and swapped in, the screen title and the navigation bar colour of the tab.
    void racesAction(kit::Control*);
    void schedulesAction(kit::Control*);
    void discoveryAction(kit::Control*);
    void datasAction(kit::Control*);
    void myProfileAction(kit::Control*);
    void cancelAllButtonSelected();
    // Makes `screen` the one shown child, then shows its navigation item's bar buttons (the very
    // item objects) in this screen's navigation bar, also when it already was the child.
    void exchangeViewController(const std::shared_ptr<kit::ViewController>& screen);
    // Shows the dot while the session's unread comments and notifications add up to 1 or more.
    void setupDotView();
    // Switches to the discovery tab and its hot posts.
    void openHotNews();

private:
    struct Tab;
    void switchTo(const Tab&, std::shared_ptr<kit::ViewController>& slot);

    TabScreens m_tabScreens;
    ChildScreenSwitcher m_childScreens;
    std::shared_ptr<kit::ViewController> m_myProfileMainViewController;
    std::shared_ptr<kit::ViewController> m_raceBroadcastMainViewController;
    std::shared_ptr<kit::ViewController> m_raceSchedulesMainViewController;
    std::shared_ptr<kit::ViewController> m_raceDatasMainViewController;
    std::shared_ptr<kit::ViewController> m_discoveryViewController;
};
