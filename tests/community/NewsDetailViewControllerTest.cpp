// A news post's detail with its comments, on scripted answers.
#include "community/NewsDetailViewController.h"

#include "community/EmptyCommentCell.h"
#include "community/NewsBaseView.h"
#include "community/NewsCommentsViewController.h"
#include "community/NewsDetailView.h"
#include "community/NewsImageView.h"
#include "community/PostCommentsView.h"
#include "community/PostNewsCommentViewController.h"
#include "community/PresentPictureViewController.h"
#include "community/RaceCommentTableViewCell.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/Observations.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResUserSession.h"
#include "tests/community/NewsDetailViewControllerTestApi.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/DataEmptyView.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/LoadingView.h"
#include "ui/RefreshTableView.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"
#include "ui/openers/CommunityOpener.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// dongtai/hot.json: 5001 by 2002 北湾看球人 (three pictures, twelve comments), 5002 by 1001 (the
// tests' user, no comments), 5004 by 2006 霜河老球迷 (followed). dongtai/comment.json: eleven
// comments on 5001, "total" 11, newest first: 612 by 2007, ..., 606 by 1001, ...
const char* const NewsDetailFailure = R"({"result":"failure","status":500,"error":"服务器忙"})";

// A post of dongtai/hot.json, which lists 5001..5006 in turn.
std::shared_ptr<ResNews> detailPost(const std::string& id)
{
    // The list is in id order, so the id gives the position: "5004" becomes "/dongtai/3". Only
    // 5001 to 5006 have an entry.
    return ResNews::initWithDictionary(*testsupport::answerPart("dongtai/hot", "/dongtai/" + std::to_string(std::stoi(id) - 5001)));
}

// A page of `count` comments with ids from `first`, with the answer's "total".
Answer newsCommentsPage(int first, int count, int total)
{
    // The total is set apart from the number of comments, so a page can promise more than it
    // brings: (700, 2, 5) holds 700 and 701 of a claimed five, (0, 0, 5) holds none.
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    for (int i = first; i < first + count; ++i) {
        std::string id = std::to_string(i);
        // In a JSON pointer "-" stands for the place after the last element, so each change
        // appends one comment and the ids stay in rising order.
        changes.push_back({ "/comments/-", R"({"id":")" + id + R"(","dongtai_id":"5001","comment":"comment )" + id + R"(","user":{"user_id":"2003","username":"南岸老看台"}})" });
    }
    return testsupport::answerWith("dongtai/comment@empty", changes);
}

// Gives the buttons of a sheet or an alert as one string, such as "删除|取消", so that wording, order
// and number are compared together.
std::string titles(const kit::ButtonPanelView& panel)
{
    std::string out;
    for (long i = 0; i < panel.numberOfButtons(); ++i)
        out += (i ? "|" : "") + panel.buttonTitleAtIndex(i).value_or("");
    return out;
}

// The detail always lies over at least one other screen, so that its closing shows as a change of
// the top screen. The post is the header view of the comment list, and both are reached through
// list().
class NewsDetailTest : public testsupport::ScreenTest {
protected:
    // The detail of the post, pushed over a plain screen as a feed pushes it; `load`: wait for the
    // first load.
    void open(const std::string& postId = "5001", bool load = true)
    {
        below = std::make_shared<BaseHudViewController>();
        ScreenTest::open(below);
        pushDetail(postId);
        if (load)
            waitForFirstLoad();
    }
    // Kept apart from open() so that a test can first build its own stack in `below`. The post is
    // handed over before the push, so the detail has it when its view comes up.
    void pushDetail(const std::string& postId)
    {
        detail = std::make_shared<NewsDetailViewController>();
        keep(detail);
        detail->setNews(detailPost(postId));
        below->navigationController()->pushViewController(detail, false);
        settle();
    }
    // The first load starts only after FirstLoadDelay; the half second then covers what the answer
    // sets off. Before this the list has neither header nor section.
    void waitForFirstLoad()
    {
        advance(NewsCommentsViewController::FirstLoadDelay);
        settle();
        advance(0.5);
        settle();
    }
    void logIn(const testsupport::JsonChanges& changes = {}) { NetworkManager::manager().setSession(makeSession("1001", changes)); }
    NewsCommentsViewController& list() { return *detail->newsCommentsViewController(); }
    // Gives 0 before the first load and after a failed one, when there is no section. A post
    // without comments gives 1, because the empty state is itself a row.
    long rows() { return list().tableView().numberOfSections() ? list().tableView().numberOfRowsInSection(0) : 0; }
    // Scrolls to the row and lays the table out first, so that rows below the screen's edge have a
    // cell as well.
    std::shared_ptr<kit::TableViewCell> cell(long index)
    {
        auto& table = list().tableView();
        table.scrollToRowAtIndexPath({ 0, index }, kit::TableViewScrollPosition::Top, false);
        table.layoutIfNeeded();
        return table.cellForRowAtIndexPath({ 0, index });
    }
    // Null for the row that stands for "no comments", as that one is an EmptyCommentCell.
    std::shared_ptr<RaceCommentTableViewCell> row(long index) { return std::dynamic_pointer_cast<RaceCommentTableViewCell>(cell(index)); }
    // The ids of the comments shown, in order.
    std::string shownIds()
    {
        std::string out;
        for (long r = 0; r < rows(); ++r) {
            auto shown = row(r);
            out += (out.empty() ? "" : " ") + (shown ? shown->comment()->id().value_or("?") : std::string("?"));
        }
        return out;
    }
    // Scrolls to the end of the list as a reader would; the maximum keeps the offset at 0 when the
    // content is shorter than the frame. The load is started from here only while the list says
    // there is more, so a finished list is not pushed into another call.
    void loadMore()
    {
        auto& table = list().tableView();
        table.layoutIfNeeded();
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        if (list().canLoading())
            list().beginLoading();
        settle();
        advance(0.5);
        settle();
    }
    // The pages of "dongtai/comment" asked, in order.
    std::string pagesAsked()
    {
        std::string pages;
        for (const auto& call : transport->calls()) {
            const auto& url = call.url();
            // The "?" is part of the search so that the POST which sends a comment is left out: it
            // goes to the same path but is no page of the list.
            if (url.find("dongtai/comment?") == std::string::npos)
                continue;
            // Checked on each call found, which ties this helper to tests that show post 5001.
            EXPECT_NE(url.find("dongtai_id=5001"), std::string::npos);
            EXPECT_NE(url.find("per_page=30"), std::string::npos);
            const auto at = url.find("page=", url.find("dongtai/comment?"));
            const auto end = url.find('&', at);
            // Takes what follows "page=" up to the next "&", or up to the end of the address if
            // page is the last parameter. The first match counts, so page has to come before
            // per_page.
            pages += (pages.empty() ? "" : " ") + url.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
        }
        return pages;
    }
    // The button sits on the post in the list's header, so the first load must be through. A
    // missing post is recorded as a failure and gives null instead of stopping the run here.
    std::shared_ptr<kit::ActionSheet> openSheet()
    {
        const auto& post = list().tableHeaderView();
        EXPECT_TRUE(post);
        if (!post || !kit::ViewQuery::tap(*post->actionButton()))
            return nullptr;
        settle();
        auto sheets = kit::ActionSheet::visibleActionSheets();
        return sheets.empty() ? nullptr : sheets.back();
    }
    // Goes by title, since the same row has another index in the sheet of one's own post. A title
    // that is not there fails the test without ending it.
    void tapSheetRow(kit::ActionSheet& sheet, const std::string& title)
    {
        for (long i = 0; i < sheet.numberOfButtons(); ++i) {
            if (sheet.buttonTitleAtIndex(i) == title) {
                sheet.tapButtonAtIndex(i);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no row " << title;
    }
    std::shared_ptr<kit::AlertView> alert()
    {
        auto alerts = kit::AlertView::visibleAlertViews();
        return alerts.empty() ? nullptr : alerts.back();
    }
    kit::ViewController* top() { return below->navigationController()->topViewController(); }

    std::shared_ptr<BaseHudViewController> below;
    std::shared_ptr<NewsDetailViewController> detail;
};

// Opens without waiting, to look at the screen 0.4 s in, when neither call, section nor header may
// exist yet. After the load two counts stand side by side: eleven rows from the comment answer,
// and the 12 in the section header, which comes from the post.
TEST_F(NewsDetailTest, ThePostOnTopThenItsCommentsUnderTheCountOverTheBar)
{
    open("5001", false);
    EXPECT_EQ(detail->title(), kit::localizedString("news_detail"));
    // Nothing shows before the first load, half a second after the view loaded.
    advance(0.4);
    settle();
    EXPECT_EQ(callsTo("dongtai/comment"), 0u);
    EXPECT_EQ(list().tableView().numberOfSections(), 0);
    EXPECT_FALSE(list().tableHeaderView());
    waitForFirstLoad();
    EXPECT_EQ(callsTo("dongtai/comment?dongtai_id=5001&page=1&per_page=30"), 1u);

    const auto& post = list().tableHeaderView();
    ASSERT_TRUE(post);
    EXPECT_EQ(list().tableView().tableHeaderView(), post);
    EXPECT_EQ(post->news()->id(), "5001");
    EXPECT_EQ(post->frame(), (kit::Rect { 0, 0, 320, post->getViewHeight() }));
    EXPECT_FALSE(post->actionButton()->isHidden());
    EXPECT_EQ(rows(), 11);
    EXPECT_FALSE(list().canLoading()) << "eleven of eleven";
    EXPECT_TRUE(shows("评论 12")) << "the count the post carried";
    EXPECT_EQ(list().tableView().rectForHeaderInSection(0).height(), NewsCommentsViewController::SectionHeaderHeight);
    EXPECT_EQ(row(0)->comment()->id(), "612");
    // A cell outside the table is given the same comment and measures itself, so the expected
    // height follows the text and is not a fixed number.
    RaceCommentTableViewCell measure;
    measure.setComment(row(4)->comment());
    EXPECT_DOUBLE_EQ(list().tableView().rectForRowAtIndexPath({ 0, 4 }).height(), measure.getCellHeight());

    // The list over the bar, under the navigation bar.
    auto& view = NewsDetailViewControllerTestApi(*detail).detailView();
    // The bar runs from 454 to 504 and the list from 0 to 454, so the two meet without a gap or an
    // overlap.
    EXPECT_EQ(view.postCommentsView()->frame(), (kit::Rect { 0, 568 - 64 - 50, 320, 50 }));
    EXPECT_EQ(list().view()->frame(), (kit::Rect { 0, 0, 320, 568 - 64 - 50 }));
    EXPECT_TRUE(shows(kit::localizedString("post_comments")));
}

// Covers the two ways paging ends, a reached total and a page without comments, and the two ways a
// list can be empty. An empty first page shows the empty row whether its total is 0 or 5, but only
// with 5 may the list go on loading.
TEST_F(NewsDetailTest, PagesAndKeepsAnEmptyFirstPageOfALongerList)
{
    struct Case {
        const char* name;
        Answer first;
        long rows; // -1: the empty row
        bool more;
        std::vector<Answer> later;
        std::string idsAfter; // "empty": the empty row
        bool moreAfter;
        std::string pages;
    };
    // In "more than a page" the list grows from 11 to 13, and the empty third page ends it. In "a
    // page brings nothing" 3 of 9 comments stay as they are and loading ends. In "empty first page
    // of many" 2 of 5 are there after page 2, so it goes on, and the empty row has made way for
    // them.
    const std::vector<Case> cases = {
        { "whole total at once", Answer::file("dongtai/comment"), 11, false, {}, "612 611 610 609 608 607 606 605 603 602 601", false, "1" },
        { "more than a page", Answer::file("dongtai/comment@page1of2"), 11, true, { Answer::file("dongtai/comment@page2"), Answer::file("dongtai/comment@empty") },
            "612 611 610 609 608 607 606 605 603 602 601 599 598", false, "1 2 3" },
        { "no comments", Answer::file("dongtai/comment@empty"), -1, false, {}, "empty", false, "1" },
        // The first page is the list also when it is empty while the total says there are more:
        // the next page joins it.
        { "empty first page of many", newsCommentsPage(0, 0, 5), -1, true, { newsCommentsPage(700, 2, 5) }, "700 701", true, "1 2" },
        { "a page brings nothing", newsCommentsPage(800, 3, 9), 3, true, { newsCommentsPage(0, 0, 9) }, "800 801 802", false, "1 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport->on("dongtai/comment?", c.first);
        open();
        if (c.rows < 0) {
            // One row and not none: the empty state is a cell below the post, so the post stays
            // visible above it.
            ASSERT_EQ(rows(), 1);
            auto empty = std::dynamic_pointer_cast<EmptyCommentCell>(cell(0));
            ASSERT_TRUE(empty);
            ASSERT_TRUE(empty->emptyView()->imageView().image());
            EXPECT_EQ(empty->emptyView()->imageView().image()->name(), "no_comments");
            EXPECT_EQ(empty->emptyView()->titleLabel().text(), kit::localizedString("race_no_comments"));
            EXPECT_TRUE(empty->emptyView()->refreshButton().isHidden());
            // It fills the list under the post and the section header.
            const double fill = list().view()->frame().height() - list().tableHeaderView()->frame().height() - NewsCommentsViewController::SectionHeaderHeight;
            // The row takes the height left under the post and the section header. Under a tall
            // post little or nothing is left, and EmptyRowHeight is then the lower limit.
            EXPECT_DOUBLE_EQ(list().tableView().rectForRowAtIndexPath({ 0, 0 }).height(), std::max(NewsCommentsViewController::EmptyRowHeight, fill));
            // The list has a second empty view that covers a failed load; with an empty but good
            // answer it must stay hidden.
            EXPECT_TRUE(list().dataEmptyView()->isHidden());
        } else {
            EXPECT_EQ(rows(), c.rows);
        }
        EXPECT_EQ(list().canLoading(), c.more);
        for (const auto& answer : c.later) {
            transport->on("dongtai/comment?", answer);
            loadMore();
        }
        if (c.idsAfter == "empty") {
            EXPECT_TRUE(std::dynamic_pointer_cast<EmptyCommentCell>(cell(0)));
        } else {
            EXPECT_EQ(shownIds(), c.idsAfter);
        }
        EXPECT_EQ(list().canLoading(), c.moreAfter);
        EXPECT_EQ(pagesAsked(), c.pages);
        freshCase();
    }
}

// The post appears only with a first good answer, so a failure leaves the list's empty view alone
// on the screen. Once comments are there, a failed page must change nothing: 11 rows remain and
// loading stays possible.
TEST_F(NewsDetailTest, AFailedFirstLoadShowsNeitherThePostNorRowsAndAFailedPageKeepsTheList)
{
    transport->on("dongtai/comment?", Answer::json(NewsDetailFailure));
    open();
    EXPECT_EQ(list().tableView().numberOfSections(), 0);
    EXPECT_FALSE(list().tableHeaderView());
    EXPECT_FALSE(list().dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("request_failed")));

    // A pull asks page 1 again.
    transport->on("dongtai/comment?", Answer::file("dongtai/comment@page1of2"));
    list().beginRefresh();
    settle();
    advance(1);
    settle();
    EXPECT_EQ(rows(), 11);
    EXPECT_TRUE(list().tableHeaderView());
    transport->on("dongtai/comment?", Answer::json(NewsDetailFailure));
    loadMore();
    EXPECT_EQ(rows(), 11);
    EXPECT_TRUE(list().canLoading());
    // Lets the error pass before the same page is asked for again.
    advance(3);
    settle();
    transport->on("dongtai/comment?", Answer::file("dongtai/comment@page2"));
    loadMore();
    EXPECT_EQ(rows(), 13);
    // Reads as the failed first load, the pull, the failed page 2 and its repeat. A failed page
    // does not count as loaded; had the number moved on, the last call would ask for 3 and page
    // 2's comments would be missing.
    EXPECT_EQ(pagesAsked(), "1 1 2 2");
}

// Goes through the whole path: the bar opens the editor, the send button posts, the editor closes
// and the list asks for page 1 again.
TEST_F(NewsDetailTest, ASentCommentReloadsTheListFromItsFirstPage)
{
    logIn();
    open();
    // Kept to compare by identity later: the reload may replace the comments but has to leave the
    // very same post view in the header.
    const auto header = list().tableHeaderView();
    ASSERT_TRUE(kit::ViewQuery::tap(*NewsDetailViewControllerTestApi(*detail).detailView().postCommentsView()->contentView()));
    // Gives the push time to finish, as the editor is then looked for as the top screen.
    advance(0.35);
    settle();
    auto* editor = dynamic_cast<PostNewsCommentViewController*>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->news()->id(), "5001");
    EXPECT_FALSE(editor->replyToComment());

    // The server now lists the new comment first (613 by 1001 东港球迷, "从详情页发的").
    transport->on("dongtai/comment?", Answer::file("dongtai/comment@sent"));

    auto& input = editor->textViewInputView()->textView();
    // The field takes the focus before the text goes in, in the order a user would type.
    input.becomeFirstResponder();
    input.insertText("从详情页发的");
    // The send button is the custom view of the right bar item. The cast is unchecked and relies
    // on that view being a Button.
    auto& send = static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView());
    ASSERT_TRUE(kit::ViewQuery::tap(send));
    settle();
    // Two rounds of waiting, because the checks below need the comment answered, the editor gone
    // and the list loaded again.
    advance(0.5);
    settle();
    advance(0.5);
    settle();
    const auto calls = transport->calls();
    // Told apart by method, since sending a comment and listing comments share one path.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& call) { return call.method() == "POST" && call.url().find("dongtai/comment") != std::string::npos; }), 1);
    EXPECT_EQ(pagesAsked(), "1 1");
    EXPECT_EQ(top(), detail.get());
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(row(0)->comment()->comment(), "从详情页发的");
    EXPECT_EQ(list().tableHeaderView(), header) << "the post is drawn once";
    EXPECT_TRUE(shows("评论 12")) << "the post's count stays as it came";
}

// What the bound-mobile gate decides and opens is AccountGates' own (AccountGatesTest); here that
// the bar and a comment's reply ask it, and open the post's editor once it lets them.
TEST_F(NewsDetailTest, TheBarAndTheReplyAskTheBoundMobileGateForTheEditor)
{
    // Each turn sets two sessions on the same open screen. Without a mobile the tap must raise the
    // alert and leave the detail on top; with the stock session the same tap must lead to the
    // editor. So the gate is asked at the tap and not when the screen opens.
    for (bool reply : { false, true }) {
        SCOPED_TRACE(reply ? "reply" : "bar");
        logIn({ { "/mobile", "undefined" } });
        open();
        // One tap for both ways in, so the checks below are shared. Row 1 is comment 611, the id
        // the editor must then answer to.
        const auto tap = [&] {
            if (reply)
                return kit::ViewQuery::tap(*row(1)->replyButton());
            return kit::ViewQuery::tap(*NewsDetailViewControllerTestApi(*detail).detailView().postCommentsView()->contentView());
        };
        EXPECT_EQ(alertAfter(tap), kit::localizedString("band_phone"));
        EXPECT_EQ(top(), detail.get()) << "no editor without a bound mobile";

        logIn();
        EXPECT_EQ(alertAfter(tap), std::nullopt);
        advance(0.35);
        auto* editor = dynamic_cast<PostNewsCommentViewController*>(top());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->news()->id(), "5001");
        // From the bar the editor must hold no comment to reply to; from the reply button it must
        // hold 611. Comparing optionals covers both turns in one line.
        EXPECT_EQ(editor->replyToComment() ? editor->replyToComment()->id() : std::nullopt, reply ? std::optional<std::string>("611") : std::nullopt);
        EXPECT_TRUE(openers->opened.empty());
        freshCase();
    }
}

// The picture tapped is index 2 of three, hence "3/3". The author and commenter taps are compared
// together, which checks that only the user's own comment leads to "my profile".
TEST_F(NewsDetailTest, ThePostsPicturesAuthorAndCommentersOpenWhatTheyShow)
{
    logIn();
    open("5001");
    const auto& post = list().tableHeaderView();
    ASSERT_TRUE(post);
    ASSERT_TRUE(kit::ViewQuery::tap(*post->newsImageView()->imageViews()[2]));
    advance(0.3);
    settle();
    auto viewers = kit::ViewQuery::findViewsOfClass<PresentPictureViewController>(*window);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->pictures().size(), 3u);
    EXPECT_EQ(viewers[0]->countDispalyLabel()->text(), "3/3");
    viewers[0]->dismissAnimated(false);
    settle();

    ASSERT_TRUE(kit::ViewQuery::tap(*post->userInfoClickButton()));
    // 606 is the user's own comment, 607 by 2004.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(6)->userInfoClickButton()));
    // The list starts at 612 in row 0 and counts down, which puts 607 in row 5 and 606 in row 6.
    ASSERT_TRUE(kit::ViewQuery::tap(*row(5)->userInfoClickButton()));
    EXPECT_EQ(openers->opened, (std::vector<std::string> { "user profile 2002", "my profile", "user profile 2004" }));
    // Starts over within the test: the opened screens are cleared, and the session is set again
    // before the second post opens.
    freshCase();

    // One's own post: one's own "me" screen.
    logIn();
    transport->on("dongtai/comment?", Answer::file("dongtai/comment@empty"));
    open("5002");
    ASSERT_TRUE(kit::ViewQuery::tap(*list().tableHeaderView()->userInfoClickButton()));
    EXPECT_EQ(openers->opened, std::vector<std::string> { "my profile" });
}

TEST_F(NewsDetailTest, TheAuthorIsNotOpenedAgainWhenThePostCameFromHisProfile)
{
    // Being a UserProfileScreen is the one thing that sets this screen apart from the plain one in
    // the other case.
    struct ProfileScreen : BaseHudViewController, UserProfileScreen { };
    struct Case {
        const char* name;
        bool profileTwoBelow;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        { "from his profile through his posts", true, {} },
        { "from a feed", false, { "user profile 2002" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two branches have different pointer types, so the first is converted to the base
        // type to give the conditional one common type.
        below = c.profileTwoBelow ? std::shared_ptr<BaseHudViewController>(std::make_shared<ProfileScreen>()) : std::make_shared<BaseHudViewController>();
        ScreenTest::open(below);
        // Pushed in both cases, so the stacks are equally deep and differ only in the bottom
        // screen. The profile thus lies two below the detail and not directly under it.
        below->navigationController()->pushViewController(std::make_shared<BaseHudViewController>(), false);
        pushDetail("5001");
        waitForFirstLoad();
        ASSERT_TRUE(list().tableHeaderView());
        ASSERT_TRUE(kit::ViewQuery::tap(*list().tableHeaderView()->userInfoClickButton()));
        EXPECT_EQ(openers->opened, c.opened);
        freshCase();
    }
}

TEST_F(NewsDetailTest, ActionSheetVariantsAndTheirOutcomes)
{
    // Nobody opens the detail without a session, Guest with an undefined mobile, User with the
    // stock session of 1001, who wrote 5002.
    enum class Who {
        Nobody,
        Guest,
        User,
    };
    struct Case {
        const char* name;
        Who who;
        const char* post;
        std::string rows;
        std::string tap;
        std::string confirm; // title|message of the confirmation, answered "done"
        std::vector<std::string> opened;
        std::string call; // the one action call sent
        std::string notice;
        // True where the detail must be gone once the notice has passed and `below` is on top
        // again.
        bool closes;
        int deletedTold;
        int followTold;
        // Shows whether the post's state changed: after a follow the sheet offers 取消关注, after a
        // failed one still 关注.
        std::string nextRows; // the sheet offered afterwards, when it stays
        std::optional<std::string> failure; // the answer of the call
    };
    // Deleting and blocking end alike: a confirmation, the call, a notice, one "deleted"
    // notification and a closed screen. Follow changes keep the screen and send the other
    // notification. A failed call sends neither. The gates come before the confirmation, so a
    // guest deleting 5002 is sent to bind an account and sees no alert.
    const std::vector<Case> cases = {
        { "own post deleted", Who::User, "5002", "删除|取消", "删除", "删除动态|确定删除这条动态吗？", {}, "dongtai/delete?dongtai_id=5002", "删除成功", true, 1, 0, "", {} },
        { "own post, delete failed", Who::User, "5002", "删除|取消", "删除", "删除动态|确定删除这条动态吗？", {}, "dongtai/delete?dongtai_id=5002", "服务器忙", false, 0, 0, "删除|取消", NewsDetailFailure },
        { "own post cancelled", Who::User, "5002", "删除|取消", "取消", "", {}, "", "", false, 0, 0, "删除|取消", {} },
        { "own post as a guest", Who::Guest, "5002", "删除|取消", "删除", "", { "guest binding" }, "", "", false, 0, 0, "删除|取消", {} },
        { "blocked", Who::User, "5001", "关注|举报|屏蔽|取消", "屏蔽", "屏蔽|屏蔽后将不再看到这条动态", {}, "dongtai/block?dongtai_id=5001", "屏蔽成功", true, 1, 0, "", {} },
        { "block logged out", Who::Nobody, "5001", "关注|举报|屏蔽|取消", "屏蔽", "", { "login" }, "", "", false, 0, 0, "关注|举报|屏蔽|取消", {} },
        { "reported logged out", Who::Nobody, "5001", "关注|举报|屏蔽|取消", "举报", "", {}, "dongtai/report?dongtai_id=5001", "举报成功", false, 0, 0, "关注|举报|屏蔽|取消", {} },
        { "followed", Who::User, "5001", "关注|举报|屏蔽|取消", "关注", "", {}, "user/follow?follow_id=2002", "关注成功", false, 0, 1, "取消关注|举报|屏蔽|取消", {} },
        { "follow failed", Who::User, "5001", "关注|举报|屏蔽|取消", "关注", "", {}, "user/follow?follow_id=2002", "服务器忙", false, 0, 0, "关注|举报|屏蔽|取消", NewsDetailFailure },
        { "unfollowed", Who::User, "5004", "取消关注|举报|屏蔽|取消", "取消关注", "取消关注|确定不再关注霜河老球迷吗？", {}, "user/unfollow?follow_id=2006", "已取消关注", false, 0, 1, "关注|举报|屏蔽|取消", {} },
        { "follow logged out", Who::Nobody, "5001", "关注|举报|屏蔽|取消", "关注", "", { "login" }, "", "", false, 0, 0, "关注|举报|屏蔽|取消", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.who == Who::Guest)
            logIn({ { "/username", R"("guest7788")" }, { "/mobile", "undefined" } });
        else if (c.who == Who::User)
            logIn();
        // The answer is registered under the path alone: "user/follow?follow_id=2002" is cut to
        // "user/follow".
        if (c.failure)
            transport->on(c.call.substr(0, c.call.find('?')), Answer::json(*c.failure));
        open(c.post);
        int deletedTold = 0;
        int followTold = 0;
        kit::Observations observations;
        observations.observe(NotificationRefreshNewsDeleted, [&](const kit::Notification&) { ++deletedTold; });
        observations.observe(NotificationRefreshFollowStatusChanged, [&](const kit::Notification&) { ++followTold; });

        auto sheet = openSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(titles(*sheet), c.rows);
        tapSheetRow(*sheet, c.tap);
        auto shown = alert();
        // A missing alert compares as an empty string, so the rows without a confirmation also
        // prove that none came up.
        EXPECT_EQ(shown ? shown->title().value_or("") + "|" + shown->message().value_or("") : "", c.confirm);
        if (shown) {
            EXPECT_EQ(titles(*shown), "取消|确定");
            // Index 1 is 确定, so each confirmation that shows is accepted.
            shown->tapButtonAtIndex(1);
            settle();
        }
        EXPECT_EQ(openers->opened, c.opened);
        // The sum makes sure that no other action call went out beside the expected one; the check
        // by full query then also covers the id it was sent with.
        const size_t sent = callsTo("dongtai/report") + callsTo("user/follow") + callsTo("user/unfollow") + callsTo("dongtai/delete") + callsTo("dongtai/block");
        EXPECT_EQ(sent, c.call.empty() ? 0u : 1u);
        if (!c.call.empty()) {
            EXPECT_EQ(callsTo(c.call), 1u);
        }
        if (!c.notice.empty()) {
            EXPECT_TRUE(shows(c.notice));
        }
        EXPECT_EQ(top(), detail.get()) << "the screen stays while the notice shows";
        // The two seconds let the notice pass, and the 0.35 s after that cover the closing of the
        // screen.
        advance(2);
        settle();
        advance(0.35);
        settle();
        // The cast gives both branches one pointer type, as `below` and `detail` are of different
        // classes.
        EXPECT_EQ(top(), c.closes ? static_cast<kit::ViewController*>(below.get()) : detail.get());
        EXPECT_EQ(deletedTold, c.deletedTold);
        EXPECT_EQ(followTold, c.followTold);
        // A second sheet can be opened only where the detail is still there. It must reflect the
        // outcome without a reload of the comments.
        if (!c.closes) {
            auto next = openSheet();
            ASSERT_TRUE(next);
            EXPECT_EQ(titles(*next), c.nextRows);
        }
        EXPECT_EQ(callsTo("dongtai/comment?"), 1u) << "the list does not reload for the post's actions";
        freshCase();
    }
}

// The detail closes when the notice has passed, and by then it need not be the top screen. Popping
// just one screen would take the one pushed over it and leave the deleted post's detail behind.
TEST_F(NewsDetailTest, ADeleteClosesTheDetailWithWhatWasPushedOverIt)
{
    logIn();
    open("5002");
    tapSheetRow(*openSheet(), "删除");
    ASSERT_TRUE(alert());
    alert()->tapButtonAtIndex(1);
    settle();
    // The user opened something over the detail while the notice showed.
    below->navigationController()->pushViewController(std::make_shared<BaseHudViewController>(), false);
    settle();
    advance(2.5);
    settle();
    advance(0.35);
    settle();
    EXPECT_EQ(top(), below.get());
    // A count of 1 shows that both the detail and the screen over it have left the stack.
    EXPECT_EQ(below->navigationController()->viewControllers().size(), 1u);
}

}
