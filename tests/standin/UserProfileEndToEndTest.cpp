// Another user's profile and the follow lists against the whole stand-in over loopback, with the
// real libcurl transport: a user's page loads, its button follows the user, and the signed-in
// user's own circle then lists them among the followed users.
#include "community/FriendCellView.h"
#include "community/UserCircleCell.h"
#include "community/UserCircleViewController.h"
#include "community/UserFollowedListViewController.h"
#include "community/UserProfileView.h"
#include "community/UserProfileViewController.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUser.h"
#include "standin/Server.h"
#include "standin/Users.h"
#include "standin/community/CommunityModule.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshScrollView.h"
#include "ui/RefreshTableView.h"

#include <gtest/gtest.h>

namespace {

class UserProfileEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    void releaseScreens() override { m_profile.reset(); }

    std::shared_ptr<UserProfileViewController> m_profile;
};

TEST_F(UserProfileEndToEndTest, FollowAUserOnTheirPageAndFindThemInOnesOwnCircle)
{
    // A registered user signed in, and another registered one (not the official account) whom
    // the first does not follow yet.
    const std::int64_t me = boundUser();
    ASSERT_NE(me, 0);
    const std::int64_t stranger = m_server->withWorld([&]() -> std::int64_t {
        for (const auto* user : m_server->users().all()) {
            if (!user->guest && user->id != me && user->id != standin::Users::OfficialUserId && !community().store().isFollowing(me, user->id))
                return user->id;
        }
        return 0;
    });
    ASSERT_NE(stranger, 0);
    signIn(me);
    const std::string strangerId = std::to_string(stranger);

    // The stranger's page loads half a second after it shows.
    m_profile = std::make_shared<UserProfileViewController>();
    auto& profile = m_profile;
    profile->setUserId(strangerId);
    auto navigation = std::make_shared<BaseNavigationController>(profile);
    window->setRootViewController(navigation);
    runPending();
    advance(UserProfileViewController::FirstLoadDelay);
    ASSERT_TRUE(waitFor([&] { return profile->user() != nullptr; }));
    advance(UserProfileViewController::RevealDelay);
    auto& page = static_cast<UserProfileView&>(*profile->view());
    EXPECT_FALSE(page.contentView()->isHidden());
    EXPECT_EQ(page.nameLabel().text(), standintest::userOf(*m_server, stranger)->userName);
    EXPECT_FALSE(page.actionButton()->isSelected());

    // Its button follows them: at once on the page, then on the stand-in.
    ASSERT_TRUE(kit::ViewQuery::tap(*page.actionButton()));
    EXPECT_TRUE(page.actionButton()->isSelected());
    ASSERT_TRUE(waitFor([&] { return page.actionButton()->isEnabled(); }));
    EXPECT_TRUE(page.actionButton()->isSelected());
    EXPECT_TRUE(m_server->withWorld([&] { return community().store().isFollowing(me, stranger); }));

    // One's own circle lists them among the followed users, followed.
    auto circle = std::make_shared<UserCircleViewController>();
    circle->setUserId(std::to_string(me));
    navigation->pushViewController(circle, false);
    runPending();
    advance(UserFollowedListViewController::FirstLoadDelay);
    auto list = std::dynamic_pointer_cast<UserFollowedListViewController>(circle->currentViewController());
    ASSERT_TRUE(list);
    std::shared_ptr<FriendCellView> found;
    ASSERT_TRUE(waitFor([&] {
        auto& table = list->tableView();
        if (!table.numberOfSections())
            return false;
        for (long r = 0; r < table.numberOfRowsInSection(0) && !found; ++r) {
            table.scrollToRowAtIndexPath({ 0, r }, kit::TableViewScrollPosition::Top, false);
            table.layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<UserCircleCell>(table.cellForRowAtIndexPath({ 0, r }));
            if (cell && cell->cellView()->user() && cell->cellView()->user()->userId() == strangerId)
                found = cell->cellView();
        }
        return found != nullptr;
    })) << "user "
        << strangerId << " in the followed list";
    EXPECT_TRUE(found->followButton()->isSelected());
    EXPECT_FALSE(found->followButton()->isHidden());
}

}
