/*
 * Wraps a user's list of posts in a page that can carry a floating button. viewDidLoad embeds the
 * list as a child controller and adds the button where it applies, viewDidLayoutSubviews fits both
 * to the page, and a tap hands this page's navigation controller to AddNewsButton.
 */
#include "community/UserNewsContentViewController.h"

#include "community/AddNewsButton.h"
#include "community/UserNewsViewController.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

void UserNewsContentViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    m_userNewsViewController = std::make_shared<UserNewsViewController>();
    // Set before view() is asked for below, because the child needs its user by the time its view
    // loads.
    m_userNewsViewController->setUserId(m_userId);
    addChildViewController(m_userNewsViewController);
    view()->addSubview(m_userNewsViewController->view());
    m_userNewsViewController->didMoveToParentViewController(this);

    // Decided once, now: only one's own page offers to write a post.
    const auto& session = NetworkManager::manager().session();
    // The session's user id is optional, so it is tested before it is read.
    if (session && session->userId() && *session->userId() == m_userId) {
        m_addNewsButton = AddNewsButton::make();
        m_addNewsButton->addTarget(sharedAs<UserNewsContentViewController>(), KIT_ACTION(&UserNewsContentViewController::addNewsButtonClick), kit::ControlEventTouchUpInside);
        view()->addSubview(m_addNewsButton);
    }
}

void UserNewsContentViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void UserNewsContentViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    m_userNewsViewController->view()->setFrame(view()->bounds());
    if (m_addNewsButton) {
        AddNewsButton::place(*m_addNewsButton, view()->bounds());
        // Keeps the list from covering the button.
        view()->bringSubviewToFront(m_addNewsButton.get());
    }
}

void UserNewsContentViewController::addNewsButtonClick(kit::Control*)
{
    AddNewsButton::openEditor(navigationController());
}
