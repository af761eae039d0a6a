// The profile's screens hold nothing of themselves in what calls back later: one the user has left
// goes at once, before its delayed first load as while a load is out, and what comes after, a late
// answer or a notice, finds nobody.
#include "profile/MyCommentMessageViewController.h"
#include "profile/MyNotificationMessageViewController.h"
#include "profile/MyProfileViewController.h"
#include "profile/UserTransactionViewController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LeftProfileScreenTest = testsupport::ScreenTest;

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
            expectGoneOnceLeft(c.make(),
                { c.call, when == Left::WhileItsFailureComes ? Answer::failure(kit::URLError::NotConnectedToInternet) : Answer::file(c.answer), c.start,
                    when == Left::BeforeItsFirstLoad, c.reloadNotice });
            freshCase();
        }
    }
}

}
