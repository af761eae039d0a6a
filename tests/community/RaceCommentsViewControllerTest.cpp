// The match comments tab on scripted answers (tests/data/answers/race/comment.json: five comments
// on match 1001, two of them replies, one to a deleted comment; @empty: none).
#include "community/RaceCommentsViewController.h"

#include "community/PostCommentsView.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentTableViewCell.h"
#include "community/RaceCommentsContentViewController.h"
#include "detail/RaceDetailView.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResComment.h"
#include "service/models/ResRaceDetailData.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/IndicatorToolbar.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/ScreenOpener.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// Match 1001 枫港-白川 of 北岚超 (race/view.json).
std::shared_ptr<ResRaceDetailData> match()
{
    return ResRaceDetailData::initWithDictionary(*testsupport::answerPart("race/view", ""));
}

// A page of `count` comments with ids from `first`, with the answer's "total".
Answer commentsPage(int first, int count, int total)
{
    // "total" is set apart from the number of comments, so a page can claim more than it holds:
    // commentsPage(0, 0, 3) is empty but promises three. The path "/comments/-" appends to the
    // array, so the ids come out in rising order.
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    for (int i = first; i < first + count; ++i) {
        std::string id = std::to_string(i);
        changes.push_back({ "/comments/-", R"({"id":")" + id + R"(","comment":"comment )" + id + R"(","user":{"user_id":"2002","username":"青柳"}})" });
    }
    return testsupport::answerWith("race/comment@empty", changes);
}

// The match detail as the tab sees it: a screen that records the scroll callbacks it is handed.
class FakeDetail : public BaseHudViewController, public RaceDetailTabHost {
public:
    void scrollViewWillBeginDragging(kit::ScrollView&) override { calls.push_back("begin"); }
    void scrollViewDidScroll(kit::ScrollView&) override
    {
        // A drag may report many scroll steps, depending on how it is carried out. Repeats in a
        // row are folded into one entry, so a test can compare the order of calls without their
        // number.
        if (calls.empty() || calls.back() != "scroll")
            calls.push_back("scroll");
    }
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

// Makes the community's comments tab for the detail, as the app's tab maker does.
class CommentsTabMaker : public RaceDetailTabMaker {
public:
    std::shared_ptr<kit::ViewController> makeRaceDetailTab(Tab tab) override
    {
        // Tabs other than the comments get null, so in the test with the real detail the comments
        // controller is the one child expected.
        return tab == Tab::Comments ? std::make_shared<RaceCommentsContentViewController>() : nullptr;
    }
};

class RaceCommentsTest : public testsupport::ScreenTest {
protected:
    void TearDown() override
    {
        ScreenTest::TearDown();
        ScreenOpener<RaceDetailTabMaker>::install(nullptr);
    }
    // The tab inside a stand-in of the match detail, as the detail hands it the match and itself.
    void open()
    {
        host = std::make_shared<FakeDetail>();
        ScreenTest::open(host);
        tab = std::make_shared<RaceCommentsContentViewController>();
        keep(tab);
        tab->setRaceDetailData(match());
        tab->setRaceDetailViewController(host);
        host->addChildViewController(tab);
        tab->view()->setFrame(host->view()->bounds());
        host->view()->addSubview(tab->view());
        host->view()->layoutIfNeeded();
        settle();
        advance(1);
        settle();
    }
    RaceCommentsViewController& list() { return *tab->raceCommentsViewController(); }
    // An empty list has no section at all, so the section count is checked before section 0 is
    // asked for its rows.
    long rows() { return list().tableView().numberOfSections() ? list().tableView().numberOfRowsInSection(0) : 0; }
    // Layout is forced first so that cells exist for the current offset. A row outside the visible
    // part gives null; scroll to it before asking.
    std::shared_ptr<RaceCommentTableViewCell> row(long index)
    {
        list().tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RaceCommentTableViewCell>(list().tableView().cellForRowAtIndexPath({ 0, index }));
    }
    void pullAtTheBottom()
    {
        auto& table = list().tableView();
        table.layoutIfNeeded();
        // When the rows are shorter than the table the difference is negative, and max() keeps the
        // offset at 0.
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        // Loading is started directly, not by a drag, and just when the list allows it. After the
        // last page this makes the whole call a harmless scroll, so a test can tell from the
        // request count whether a page was fetched.
        if (list().canLoading())
            list().beginLoading();
        settle();
        advance(0.5);
        settle();
    }
    kit::ViewController* top() { return host->navigationController()->topViewController(); }

    std::shared_ptr<FakeDetail> host;
    std::shared_ptr<RaceCommentsContentViewController> tab;
};

TEST_F(RaceCommentsTest, TheListOfTheMatchOverTheCommentBar)
{
    open();
    EXPECT_EQ(callsTo("race/comment?page=1&per_page=30&"), 1u);
    EXPECT_EQ(callsTo("race_id=1001"), 1u);
    EXPECT_EQ(rows(), 5);
    EXPECT_FALSE(list().canLoading()) << "five of five";
    // The view under the navigation bar is 568 - 64 = 504 high. The list takes the first 454 and
    // the bar the last 50, so they meet without overlap.
    EXPECT_EQ(tab->postCommentsView()->frame(), (kit::Rect { 0, 568 - 64 - 50, 320, 50 }));
    EXPECT_EQ(list().view()->frame(), (kit::Rect { 0, 0, 320, 568 - 64 - 50 }));
    EXPECT_EQ(tab->postCommentsView()->contentView()->frame(), (kit::Rect { 10, 7, 300, 36 }));
    EXPECT_TRUE(shows(kit::localizedString("post_comments")));
    EXPECT_TRUE(shows(kit::localizedString("post_comments_deleted")));
    EXPECT_TRUE(shows("@青柳：主队会一上来就压上，我看半小时内就有进球。"));
    // Each row is as high as it measures itself.
    auto first = row(0);
    ASSERT_TRUE(first);
    // A separate cell does the measuring, so the height the table gave the row is compared with a
    // fresh result and not with the row's own state.
    RaceCommentTableViewCell measure;
    measure.setComment(first->comment());
    EXPECT_DOUBLE_EQ(first->frame().height(), measure.getCellHeight());
    EXPECT_EQ(first->comment()->id(), "505");
}

TEST_F(RaceCommentsTest, EmptyFailedAndAnEmptyFirstPageOfAListThatHasMore)
{
    struct Case {
        const char* name;
        Answer answer;
        const char* emptyText; // none: the empty view stays hidden
        bool canLoadMore;
    };
    const Case cases[] = {
        { "no comments", Answer::file("race/comment@empty"), "race_no_comments", false },
        { "failed", Answer::json(R"({"result":"failure","status":500,"error":"boom"})"), "request_failed", false },
        { "empty first page, total 3", commentsPage(0, 0, 3), "race_no_comments", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->on("race/comment?", c.answer);
        open();
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(list().tableView().numberOfSections(), 0);
        // The reference is kept because the same view is checked again after the second page, when
        // it has to be hidden.
        auto& empty = *list().dataEmptyView();
        EXPECT_FALSE(empty.isHidden());
        EXPECT_TRUE(shows(kit::localizedString(c.emptyText)));
        EXPECT_TRUE(empty.refreshButton().isHidden());
        ASSERT_TRUE(empty.imageView().image());
        EXPECT_EQ(empty.imageView().image()->name(), "no_comments");
        EXPECT_EQ(list().canLoading(), c.canLoadMore);
        if (c.canLoadMore) {
            // The later pages are added to the (empty) first one.
            transport->on("?page=2&", commentsPage(1, 2, 3));
            pullAtTheBottom();
            EXPECT_EQ(rows(), 2);
            EXPECT_TRUE(empty.isHidden());
        }
        // Clears what this case set up, since the next pass scripts its own answer and calls
        // open() again in the same test.
        freshCase();
    }
}

TEST_F(RaceCommentsTest, PagesUntilAnEmptyOneNoPullToRefreshAndASentCommentReloads)
{
    // Thirty comments fill the first page and one is left for the second; the third is empty,
    // although the total was already reached.
    transport->on("race/comment?", commentsPage(1, 30, 31));
    transport->on("?page=2&", commentsPage(31, 1, 31));
    transport->on("?page=3&", commentsPage(0, 0, 31));
    open();
    EXPECT_EQ(rows(), 30);
    EXPECT_TRUE(list().canLoading());
    EXPECT_FALSE(list().canRefresh());
    pull(list().tableView(), 120);
    settle();
    advance(1);
    EXPECT_EQ(callsTo("race/comment?"), 1u) << "pulling down starts no refresh";

    pullAtTheBottom();
    EXPECT_EQ(rows(), 31);
    // All 31 of 31 rows are there, but after a later page the list still allows loading. It takes
    // the empty third page to end it, unlike a first page, which ends it by the total: five of
    // five in the test above.
    EXPECT_TRUE(list().canLoading());
    pullAtTheBottom();
    EXPECT_EQ(callsTo("?page=3&"), 1u);
    EXPECT_EQ(rows(), 31);
    EXPECT_FALSE(list().canLoading());

    // The reload starts again at page 1 and replaces the rows. Had the answer been added to the
    // old ones, there would be 61 instead of 30.
    kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceCommentsList);
    settle();
    advance(1);
    EXPECT_EQ(callsTo("race/comment?page=1&"), 2u);
    EXPECT_EQ(rows(), 30);
}

// What the bound-mobile gate decides and opens is AccountGates' own (AccountGatesTest); here that
// the bar and a comment's reply icon ask it, and open the match's editor once it lets them.
TEST_F(RaceCommentsTest, TheBarAndTheReplyIconAskTheBoundMobileGateForTheEditor)
{
    for (bool reply : { false, true }) {
        SCOPED_TRACE(reply ? "reply" : "bar");
        // A mobile of "undefined" has to count as none bound, so the user is logged in but still
        // stopped by the gate.
        NetworkManager::manager().setSession(makeSession("1001", { { "/mobile", "undefined" } }));
        open();
        // The row is looked up at every tap, so the same lambda serves both before and after the
        // session changes.
        const auto tap = [&] { return kit::ViewQuery::tap(reply ? *row(2)->replyButton() : *tab->postCommentsView()->contentView()); };
        EXPECT_EQ(alertAfter(tap), kit::localizedString("band_phone"));
        EXPECT_EQ(top(), host.get()) << "no editor without a bound mobile";

        // The user's id happens to equal the match's. The race id checked on the editor below
        // comes from match(), not from this session.
        NetworkManager::manager().setSession(makeSession("1001"));
        EXPECT_EQ(alertAfter(tap), std::nullopt);
        // Gives the push of the editor time to finish before the top controller is read.
        advance(0.35);
        auto* editor = dynamic_cast<PostRaceCommentViewController*>(top());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->race()->id(), "1001");
        EXPECT_EQ(editor->replyToComment() != nullptr, reply);
        // The placeholder puts a plain ":" after the name, while the quote in the list uses the
        // full-width "：". The two texts are built separately and must not be compared with each
        // other.
        EXPECT_EQ(editor->textViewInputView()->textView().placeholder(), reply ? kit::localizedString("reply") + "@青柳:主队会一上来就压上，我看半小时内就有进球。" : "");
        // The editor is pushed on the host's own navigation controller, so nothing may have gone
        // through the screen openers, neither a login nor a profile.
        EXPECT_TRUE(openers->opened.empty());
        freshCase();
    }
}

TEST_F(RaceCommentsTest, ACommenterOpensTheirProfileOrOnesOwn)
{
    NetworkManager::manager().setSession(makeSession("1001"));
    open();
    ASSERT_TRUE(kit::ViewQuery::tap(*row(0)->userInfoClickButton()));
    auto& table = list().tableView();
    // Row 4 may lie below the visible part, where row() would give null, so the table is scrolled
    // to its end first.
    table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
    ASSERT_TRUE(kit::ViewQuery::tap(*row(4)->userInfoClickButton()));
    // Row 0 belongs to user 2006 and opens that profile by id. Row 4 is by the logged-in user,
    // 1001, and has to open the user's own profile screen instead.
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2006", "my profile" }));
}

TEST_F(RaceCommentsTest, ScrollsReachTheDetailOnlyWhileItLives)
{
    open();
    auto& table = list().tableView();
    table.beginDragging();
    table.dragBy({ 0, -40 });
    table.endDragging();
    EXPECT_EQ(host->calls, (std::vector<std::string> { "begin", "scroll", "end" }));

    // A detail that is gone is not called (the tab outlives it here).
    auto keptTab = tab;
    // The window, the parent and the child links are undone one after another, so that no
    // controller still leads to the host when the last pointer is reset. The drag that follows has
    // no expectation: it passes by not calling into a detail that is gone.
    window->setRootViewController(nullptr);
    host->removeFromParentViewController();
    keptTab->removeFromParentViewController();
    host.reset();
    table.beginDragging();
    table.dragBy({ 0, 40 });
    table.endDragging();
    advance(1);
}

TEST_F(RaceCommentsTest, TheDetailOpenedToJumpToCommentsLandsOnThisTab)
{
    // The tab maker has to be installed before the detail loads, since the detail asks it for the
    // comments tab.
    ScreenOpener<RaceDetailTabMaker>::install(std::make_shared<CommentsTabMaker>());
    auto detail = std::make_shared<RaceDetailViewController>();
    detail->setRaceId("1001");
    detail->setIsNeedJumpToComment(true);
    show(detail);
    // The two delays run one after the other: the first starts the loading, the second shows the
    // content with its tab. A single longer step would hide which of them the tab depends on.
    advance(RaceDetailViewController::FirstLoadDelay);
    settle();
    advance(RaceDetailViewController::ShowContentDelay);
    settle();
    advance(1);
    settle();
    const auto& children = detail->childViewControllers();
    // An assertion, because front() on an empty list of children is undefined.
    ASSERT_EQ(children.size(), 1u);
    auto* comments = dynamic_cast<RaceCommentsContentViewController*>(children.front().get());
    ASSERT_TRUE(comments);
    // Exactly one request: jumping to the tab must not load the list a second time.
    EXPECT_EQ(callsTo("race/comment?page=1&per_page=30&race_id=1001"), 1u);
    auto& table = comments->raceCommentsViewController()->tableView();
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);

    // Dragging the comments collapses the detail's head (245 high) as the detail's own tabs do.
    auto& bar = *detail->raceDetailView().toolbar();
    ASSERT_EQ(bar.frame().minY(), 245);
    table.beginDragging();
    table.dragBy({ 0, -50 });
    // The head follows the finger while dragging: 50 up takes the bar from 245 to 195. On release
    // the detail finishes the move itself, and after its animation the bar rests at 0.
    EXPECT_EQ(bar.frame().minY(), 195);
    table.endDragging();
    advance(RaceDetailView::AnimationDuration);
    runPending();
    EXPECT_EQ(bar.frame().minY(), 0);
    window->setRootViewController(nullptr);
    detail.reset();
}

}
