#pragma once

#include "ui/BaseHudViewController.h"
#include "ui/ChildScreenSwitcher.h"
#include "ui/IndicatorToolbar.h"

#include <memory>

namespace kit {
class Control;
}
class HotNewsViewController;
class MyFollowNewsViewController;
class NewsContentView;

// The news tab of the discovery tab: the hot feed or the followed users' feed under a two-button
// bar, each feed made on its first choice and kept, and the add-post button (past the login and
// bound-mobile gates, the post editor). Main thread.
class NewsContentViewController : public BaseHudViewController, public IndicatorToolbarDelegate {
public:
    NewsContentViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    NewsContentView& contentView();
    const std::shared_ptr<HotNewsViewController>& hotNewsViewController() const { return m_hotNewsViewController; }
    const std::shared_ptr<MyFollowNewsViewController>& myFollowNewsViewController() const { return m_myFollowNewsViewController; }
    std::shared_ptr<kit::ViewController> currentViewController() const { return m_childScreens.currentViewController(); }

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    void addNewsButtonClick(kit::Control*);
    // Brings the hot feed to the front, as a tap on its button would.
    void openHotNews();

private:
    void exchangeViewController(const std::shared_ptr<kit::ViewController>&);

    std::shared_ptr<HotNewsViewController> m_hotNewsViewController;
    std::shared_ptr<MyFollowNewsViewController> m_myFollowNewsViewController;
    ChildScreenSwitcher m_childScreens;
};
