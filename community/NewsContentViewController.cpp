/*
 * Switches between two feeds under a toolbar. Selecting a button, by tap or by setSelectedIndex,
 * comes back through the toolbar's delegate call, which makes the feed if needed and hands it to
 * m_childScreens to show in bottomView. The switcher's callback asks for a layout, and
 * viewDidLayoutSubviews then sizes the feed.
 */
#include "community/NewsContentViewController.h"

#include "community/AddNewsButton.h"
#include "community/HotNewsViewController.h"
#include "community/MyFollowNewsViewController.h"
#include "community/NewsContentView.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/ScrollView.h"

NewsContentViewController::NewsContentViewController()
    : m_childScreens(*this, [this](kit::ViewController&) { view()->setNeedsLayout(); })
{
}

void NewsContentViewController::loadView()
{
    auto view = std::make_shared<NewsContentView>();
    setView(view);
}

NewsContentView& NewsContentViewController::contentView()
{
    // The unchecked cast relies on loadView having installed a NewsContentView; a different view
    // there would break every user of this method.
    return static_cast<NewsContentView&>(*view());
}

void NewsContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto& content = contentView();
    content.toolbar()->setDelegate(std::static_pointer_cast<IndicatorToolbarDelegate>(sharedAs<NewsContentViewController>()));
    content.addNewsButton()->addTarget(sharedAs<NewsContentViewController>(), KIT_ACTION(&NewsContentViewController::addNewsButtonClick), kit::ControlEventTouchUpInside);
    // Selects the hot feed at the start. The delegate has to be set by now, since its callback is
    // what shows the feed.
    content.toolbar()->setSelectedIndex(0);
}

void NewsContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // The feed sits inside bottomView, so it takes that view's bounds; the frame's origin would
    // push it down by the height of the bar. Before the first choice there is nothing to size.
    if (auto current = m_childScreens.currentViewController())
        current->view()->setFrame(contentView().bottomView()->bounds());
}

void NewsContentViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& toolbar)
{
    auto selected = toolbar.selectedButton();
    auto& content = contentView();
    if (!selected)
        return;
    // Compares the button itself and not its index, so this choice doesn't depend on the order in
    // the bar. A button that matches neither leaves the current feed showing.
    if (selected == content.hotNewsButton()) {
        if (!m_hotNewsViewController)
            m_hotNewsViewController = std::make_shared<HotNewsViewController>();
        exchangeViewController(m_hotNewsViewController);
    } else if (selected == content.myFollowerNewsButton()) {
        if (!m_myFollowNewsViewController)
            m_myFollowNewsViewController = std::make_shared<MyFollowNewsViewController>();
        exchangeViewController(m_myFollowNewsViewController);
    }
}

void NewsContentViewController::exchangeViewController(const std::shared_ptr<kit::ViewController>& child)
{
    m_childScreens.show(child, *contentView().bottomView());
}

void NewsContentViewController::addNewsButtonClick(kit::Control*)
{
    AddNewsButton::openEditor(navigationController());
}

void NewsContentViewController::openHotNews()
{
    // Only moves the selection; the feed follows through the same delegate call as after a tap,
    // which keeps bar and feed in step.
    contentView().toolbar()->setSelectedIndex(0);
}
