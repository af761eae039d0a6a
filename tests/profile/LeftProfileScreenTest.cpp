// The profile's screens hold nothing of themselves in what calls back later: one the user has left
// goes at once, before its delayed first load as while a load is out, and what comes after, a late
// answer or a notice, finds nobody.
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "profile/MyProfileViewController.h"
#include "profile/UserTransactionViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/ScreenTest.h"
#include "ui/BaseHudViewController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LeftProfileScreenTest : public testsupport::ScreenTest {
protected:
    // The screen the others are pushed over, at the root of the navigation controller.
    std::shared_ptr<BaseHudViewController> below;
};

TEST_F(LeftProfileScreenTest, AScreenThatIsLeftIsGoneAtOnceAndWhatComesLaterDoesNothing)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BaseRefreshViewController>()> make;
        // The screen's load (a part of its address) and the answer file that answers it.
        const char* call;
        const char* answer;
        // Starts the load; none for a list that starts its own half a second after its view loads.
        std::function<void(BaseRefreshViewController&)> start;
        // A notice that makes the screen load again while it lives, if any.
        const char* reloadNotice;
    };
    const Case cases[] = {
        { "the transactions", [] { return std::make_shared<UserTransactionViewController>(); }, "user/transaction?", "user/transaction", nullptr, nullptr },
        { "the comment replies", [] { return std::make_shared<MyCommentMessageViewController>(); }, "user/notification/comment?", "user/notification/comment", nullptr,
            NotificationRefreshRaceCommentsList },
        { "the notifications", [] { return std::make_shared<MyNotificationMessageViewController>(); }, "user/notification?", "user/notification", nullptr,
            NotificationRefreshRaceCommentsList },
        // The pull's renewal of the session.
        { "the me page", [] { return std::make_shared<MyProfileViewController>(); }, "v1/user?", "user", [](BaseRefreshViewController& page) { page.beginRefresh(); }, nullptr },
    };
    enum class Left {
        BeforeItsFirstLoad,
        WhileItsAnswerComes,
        WhileItsFailureComes,
    };
    const std::pair<const char*, Left> whens[] = {
        { "before its first load", Left::BeforeItsFirstLoad },
        { "while its answer comes", Left::WhileItsAnswerComes },
        { "while its failure comes", Left::WhileItsFailureComes },
    };
    for (const auto& c : cases) {
        for (const auto& [whenName, when] : whens) {
            // A pulled load has no delayed start to leave before.
            if (c.start && when == Left::BeforeItsFirstLoad)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + whenName);
            NetworkManager::manager().setSession(makeSession("1001"));
            below = std::make_shared<BaseHudViewController>();
            open(below);
            auto screen = c.make();
            below->navigationController()->pushViewController(screen, false);
            settle();
            // A slow network: the answer is still on its way when the user goes back.
            transport->on(c.call, when == Left::WhileItsFailureComes ? Answer::failure(kit::URLError::NotConnectedToInternet).after(5) : Answer::file(c.answer).after(5));
            size_t sent = 0;
            if (when != Left::BeforeItsFirstLoad) {
                if (c.start)
                    c.start(*screen);
                advance(1);
                settle();
                sent = 1;
            }
            ASSERT_EQ(callsTo(c.call), sent);

            std::weak_ptr<BaseRefreshViewController> left = screen;
            below->navigationController()->popViewControllerAnimated(false);
            screen.reset();
            runPending();
            EXPECT_TRUE(left.expired()) << "the screen is gone at once";

            if (c.reloadNotice)
                kit::NotificationCenter::defaultCenter().post(c.reloadNotice);
            advance(5);
            settle();
            advance(1);
            settle();
            EXPECT_FALSE(shows(kit::localizedString("no_internet"))) << "a late failure shows nothing";
            EXPECT_EQ(callsTo(c.call), sent) << "nothing is sent after";
            freshCase();
        }
    }
}

}
