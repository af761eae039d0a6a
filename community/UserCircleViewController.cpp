/*
 * Switches between two user lists as the segment bar's selection changes, building a list when it
 * is first needed and reusing it afterwards.
 */
#include "community/UserCircleViewController.h"

#include "community/UserFollowedListViewController.h"
#include "community/UserFollowerListViewController.h"

namespace {

enum UserCircleSegment : int64_t {
    Followed = 0,
    Followers = 1,
};

}

std::vector<const char*> UserCircleViewController::segmentTitleKeys() const
{
    // The order must match UserCircleSegment, whose values are the indexes handled in
    // selectToolBarSelectedButtonDidChanged.
    return { "follow", "follower" };
}

void UserCircleViewController::viewDidLoad()
{
    BaseSegmentContainerViewController::viewDidLoad();
    toolBar()->setSelectedIndex(static_cast<uint64_t>(Followed));
}

void UserCircleViewController::selectToolBarSelectedButtonDidChanged(int64_t index)
{
    switch (index) {
    case Followed:
        if (!m_userFollowedListViewController) {
            m_userFollowedListViewController = std::make_shared<UserFollowedListViewController>();
            // The user id is handed over just once, when the list is made, so setUserId has to be
            // called before the segment is first chosen. The same holds for the followers below.
            m_userFollowedListViewController->setUserId(m_userId);
        }
        exchangeViewController(m_userFollowedListViewController);
        break;
    case Followers:
        if (!m_userFollowerListViewController) {
            m_userFollowerListViewController = std::make_shared<UserFollowerListViewController>();
            m_userFollowerListViewController->setUserId(m_userId);
        }
        exchangeViewController(m_userFollowerListViewController);
        break;
    default:
        break;
    }
}
