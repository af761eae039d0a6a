/*
 * Checks the account details page: which binding rows a session leads to, where the rows and their
 * buttons go, and how signing out ends. The fixture puts a session into NetworkManager, pushes the
 * page over a plain one and then drives it through its cells, its buttons or its selection method.
 * Results are read from three places: the recorded openers, the scripted transport's calls and the
 * session left in NetworkManager. That session is shared state, so it has to be set before the
 * page is made, and a test that replaces it later checks that the page follows.
 */
#include "profile/MyProfileDetailInfoViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "profile/GuestBandTipsTableViewCell.h"
#include "profile/SubTitleTableViewCell.h"
#include "profile/UserTransactionViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

class MyProfileDetailInfoTest : public testsupport::ScreenTest {
protected:
    // The details pushed over a stand-in for the me tab.
    void open(std::shared_ptr<ResUserSession> session)
    {
        // The session goes in first, so that the page's first drawing already shows it.
        NetworkManager::manager().setSession(std::move(session));
        auto me = std::make_shared<BaseHudViewController>();
        show(me);
        details = std::make_shared<MyProfileDetailInfoViewController>(kit::TableViewStyle::Grouped);
        keep(details);
        // The page below is what a sign-out can pop back to; as the only page, the details would
        // have nowhere to go.
        me->navigationController()->pushViewController(details, false);
        settle();
        window->layoutIfNeeded();
    }
    std::shared_ptr<kit::TableViewCell> row(long section, long index)
    {
        // Laying out first applies a pending reload before the cell is asked for.
        details->tableView().layoutIfNeeded();
        return details->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(index, section));
    }
    std::string detailOf(long index) { return row(0, index)->detailTextLabel()->text().value_or(""); }
    // Null means that the row is an ordinary one. The shared pointer from row() ends with this
    // line, so the cell lives on only while the table holds it: fetch it again after a reload
    // instead of keeping the result.
    GuestBandTipsTableViewCell* band(long index) { return dynamic_cast<GuestBandTipsTableViewCell*>(row(0, index).get()); }
    void select(long section, long index)
    {
        // Calls the page's selection method directly, so a row can be chosen without a tap on its
        // cell.
        details->didSelectRowAtIndexPath(details->tableView(), kit::IndexPath::forRow(index, section));
        settle();
    }

    std::shared_ptr<MyProfileDetailInfoViewController> details;
};

TEST_F(MyProfileDetailInfoTest, MissingBindingsShowBandRowsEachOpeningItsOwnForm)
{
    // An empty mobile counts as unbound, and so does an e-mail of the placeholder form made from
    // the user's id. The last case changes only the mobile and still expects both band rows, as
    // the plain test session has no e-mail bound.
    struct Case {
        const char* name;
        testsupport::JsonChanges changes;
        bool mobileBand;
        bool emailBand;
    } cases[] = {
        { "both bound", { { "/email", R"("fan@example.org")" } }, false, false },
        { "no mobile", { { "/mobile", R"("")" }, { "/email", R"("fan@example.org")" } }, true, false },
        { "placeholder e-mail", { { "/email", R"("u1001@kaxolin.com")" } }, false, true },
        { "neither", { { "/mobile", "undefined" } }, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(makeSession("1001", c.changes));
        EXPECT_EQ(details->tableView().numberOfSections(), 3);
        EXPECT_EQ(detailOf(0), "fan1001");
        EXPECT_EQ(band(1) != nullptr, c.mobileBand);
        EXPECT_EQ(band(2) != nullptr, c.emailBand);
        if (!c.mobileBand) {
            EXPECT_EQ(detailOf(1), "13800000000");
        } else {
            EXPECT_EQ(band(1)->detailTextLabel()->text(), kit::localizedString("band_phone_tips"));
        }
        if (!c.emailBand) {
            EXPECT_EQ(detailOf(2), "fan@example.org");
        }
        // Reloaded twice, each band button opens only its own form; the row itself nothing.
        details->tableView().reloadData();
        details->tableView().reloadData();
        if (c.mobileBand) {
            ASSERT_TRUE(kit::ViewQuery::tap(*band(1)->bandButton()));
            // Comparing the whole list catches a button that would act once for each time its cell
            // was set up.
            EXPECT_EQ(openers->opened, std::vector<std::string> { "bind mobile" });
            openers->opened.clear();
        }
        if (c.emailBand) {
            ASSERT_TRUE(kit::ViewQuery::tap(*band(2)->bandButton()));
            EXPECT_EQ(openers->opened, std::vector<std::string> { "bind e-mail" });
            openers->opened.clear();
        }
        // Both rows are selected in each case, so a bound row is shown to open nothing as well.
        select(0, 1);
        select(0, 2);
        EXPECT_TRUE(openers->opened.empty());
        freshCase();
    }
}

TEST_F(MyProfileDetailInfoTest, ABindingDoneElsewhereShowsAndTheSecurityRowsOpenTheirScreens)
{
    open(makeSession("1001", { { "/mobile", "undefined" } }));
    EXPECT_TRUE(band(1));
    NetworkManager::manager().setSession(makeSession("1001", { { "/mobile", R"("13900000000")" } }));
    // Delivers the change without moving the clock: this page redraws with no delay.
    runPending();
    EXPECT_EQ(detailOf(1), "13900000000");

    select(1, 0);
    EXPECT_EQ(openers->opened, std::vector<std::string> { "change password" });
    select(1, 1);
    // The history is pushed by the page itself rather than through the openers, so it is looked
    // for on top of the stack once the push has had its time.
    advance(0.5);
    auto* history = dynamic_cast<UserTransactionViewController*>(details->navigationController()->topViewController());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->style(), kit::TableViewStyle::Plain);
    settle();
    advance(1);
    settle();
    freshCase();

    // A guest's change of password is the guest binding form.
    open(makeSession("1002", { { "/username", R"("guest_1002")" }, { "/mobile", "undefined" } }));
    select(1, 0);
    EXPECT_EQ(openers->opened, std::vector<std::string> { "guest binding" });
}

TEST_F(MyProfileDetailInfoTest, SignOutAsksNothingGoesBackAndFollowsALogoutMadeElsewhere)
{
    open(makeSession("1001"));
    select(2, 0);
    EXPECT_EQ(callsTo("v1/user/logout"), 1u);
    advance(1);
    settle();
    EXPECT_FALSE(NetworkManager::manager().session());
    // The fixture still owns the page after the pop, so it can be asked for the navigation
    // controller it no longer has.
    EXPECT_EQ(details->navigationController(), nullptr) << "popped back to the me tab";
    freshCase();

    // A failed sign-out keeps the user and the page, telling why.
    open(makeSession("1001"));
    // Set after open() and before the row is selected, as the request goes out on the selection.
    transport->on("user/logout", Answer::json(R"({"result":"failure","status":500,"error":"稍后再试"})"));
    select(2, 0);
    settle();
    EXPECT_TRUE(shows("稍后再试"));
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_TRUE(details->navigationController());
    advance(3);
    freshCase();

    // The session ends elsewhere: the page redraws at once, and signing out sends nothing.
    open(makeSession("1001", { { "/email", R"("fan@example.org")" } }));
    EXPECT_EQ(detailOf(0), "fan1001");
    NetworkManager::manager().setSession(nullptr);
    runPending();
    EXPECT_EQ(detailOf(0), "");
    EXPECT_TRUE(band(1));
    EXPECT_TRUE(band(2));
    select(2, 0);
    // Counts this case alone: the calls of the two sign-outs above went with freshCase().
    EXPECT_EQ(callsTo("user/logout"), 0u);
}

}
