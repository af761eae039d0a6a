// The match lists hold nothing of themselves in what calls back later: a list the user has left goes
// at once, even while its load is out, and its late answer, a failure as much as the rows, finds
// nobody.
#include "races/LiveBroadcastViewController.h"
#include "races/PageDataTableViewController.h"
#include "races/SpecificDateViewController.h"
#include "service/ServiceNotifications.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LeftListTest = testsupport::ScreenTest;

TEST_F(LeftListTest, AListThatIsLeftIsGoneAtOnceAndItsLateAnswerDoesNothing)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BaseRefreshViewController>()> make;
        // The list's request (a part of its address) and the answer file of its rows.
        const char* call;
        const char* rows;
        // Starts the load; none for a list that starts its own after its delay.
        std::function<void(BaseRefreshViewController&)> start;
        // A notice that makes the list load again while it lives, if any.
        const char* reloadNotice;
    };
    const Case cases[] = {
        { "the live list", [] { return std::make_shared<LiveBroadcastViewController>(); }, "v3/score?", "score", nullptr, nullptr },
        { "the day list", [] { return std::make_shared<SpecificDateViewController>(); }, "v3/diary?", "diary", [](BaseRefreshViewController& list) { list.beginRefresh(); },
            NotificationRefreshFavStatus },
        { "a country's leagues", [] {
             auto browser = std::make_shared<PageDataTableViewController>();
             browser->setCountry("7");
             return browser;
         },
            "v1/league?", "league@country", nullptr, nullptr },
    };
    const std::pair<const char*, bool> answers[] = { { "rows", true }, { "a failure", false } };
    for (const auto& c : cases) {
        for (const auto& [answerName, answered] : answers) {
            SCOPED_TRACE(std::string(c.name) + ", " + answerName);
            expectGoneOnceLeft(c.make(),
                { c.call, answered ? Answer::file(c.rows) : Answer::failure(kit::URLError::NotConnectedToInternet), c.start, false, c.reloadNotice });
            freshCase();
        }
    }
}

}
