#include "races/BeginSoonViewController.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/LoadMoreView.h"
#include "ui/races/BeginSoonRaceTableViewCell.h"
#include "ui/races/RaceTableSectionHeaderView.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// The list is seen through its face: the rows it shows (by host name, sections apart by " | "),
// the calls it sends, the row's labels and star, the empty view, the HUD and the openers.
//
// diary@soon.json: five matches not begun, 3101 霜河联 (霜河甲, focus 3, a favourite), 3102 鸣沙城
// (沙洲超), 3103 北湾流浪者 (霜河甲, no opening odds), 3104 云岭 (沙洲超), 3105 松江星 (松江杯); "total" 5.
Answer soon()
{
    return Answer::file("diary@soon");
}

// A page of `count` matches not begun of one league, ids and host names from `first`, with the
// answer's "total"; `races` is left out entirely when asked.
Answer racesPage(int first, int count, int total, bool withoutRaces = false)
{
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    if (withoutRaces)
        changes.push_back({ "/races", "undefined" });
    for (int i = first; i < first + count; ++i) {
        std::string id = std::to_string(i);
        changes.push_back({ "/races/-", R"({"id":")" + id + R"(","status":"未","race_time":1797431400,"host":{"id":")" + id + R"(h","name":"H)" + id + R"("},"guest":{"id":")" + id + R"(g","name":"G)" + id + R"("},"league":{"id":"61","name":"霜河甲级联赛"}})" });
    }
    return testsupport::answerWith("diary@empty", changes);
}

class BeginSoonViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
    }

    // Shows the list in a navigation controller; its first load starts as its view loads. "diary"
    // answers with `pages` in turn, the last one for every later call.
    void open(std::vector<Answer> pages = { soon() })
    {
        for (auto& answer : pages)
            transport->on("diary", std::move(answer));
        list = std::make_shared<BeginSoonViewController>();
        ScreenTest::open(list);
        settle();
        advance(0.5);
    }
    // Between the cases of a table: a fresh fixture.
    std::string shown() { return testsupport::shownRows(list->tableView()); }
    std::shared_ptr<BeginSoonRaceTableViewCell> cellAt(long section, long row)
    {
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<BeginSoonRaceTableViewCell>(list->tableView().cellForRowAtIndexPath({ section, row }));
    }
    // The finger that scrolls to the end of the list and pulls past it, as a user asks for more;
    // without a row the empty view covers the list, so the footer's own action stands in for it.
    void pullAtTheBottom()
    {
        auto& table = list->tableView();
        table.layoutIfNeeded();
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.frame().height()) });
        if (table.numberOfSections() == 0 && list->canLoading())
            list->beginLoading();
        else
            pull(table, -60);
        settle();
        advance(0.5);
    }
    // The pages asked of "diary", in order ("1 2 3").
    std::string pagesAsked()
    {
        std::string out;
        for (const auto& call : transport->calls()) {
            if (call.url().find("v3/diary?") == std::string::npos)
                continue;
            auto at = call.url().find("page=");
            out += (out.empty() ? "" : " ") + call.url().substr(at + 5, call.url().find('&', at) - at - 5);
        }
        return out;
    }

    std::shared_ptr<BeginSoonViewController> list;
};

TEST_F(BeginSoonViewControllerTest, TheFirstLoadAsksForPageOneOfTheComingMatchesAndGroupsThemByLeague)
{
    open();
    ASSERT_EQ(callsTo("v3/diary?"), 1u);
    const auto url = transport->lastCall().url();
    EXPECT_NE(url.find("v3/diary?page=1&per_page=30"), std::string::npos) << url;
    EXPECT_EQ(url.find("day="), std::string::npos);
    EXPECT_EQ(url.find("last="), std::string::npos);
    EXPECT_EQ(shown(), "霜河联 北湾流浪者 | 鸣沙城 云岭 | 松江星");
    EXPECT_TRUE(list->dataEmptyView()->isHidden());

    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(list->tableView().headerViewForSection(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->leagueNameLabel()->text(), "沙洲超级联赛");

    // A row of a match not begun: green status and start time, the opening line (narrow form on
    // this 320-point screen), the focus level as the star's picture and the favourite's star
    // selected; the last row of its league only.
    auto first = cellAt(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->statusLabel()->text(), "未");
    EXPECT_EQ(first->statusLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_EQ(first->startTimeLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_EQ(first->startPanKouLabel()->text(), "初盘：0.25/2.5/9.5");
    EXPECT_EQ(first->addFavButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed("race_star_normal3"));
    EXPECT_TRUE(first->addFavButton()->isSelected());
    EXPECT_FALSE(first->isFinished());
    EXPECT_FALSE(first->isLastRow());
    auto second = cellAt(0, 1);
    EXPECT_TRUE(second->isLastRow());
    EXPECT_EQ(second->startPanKouLabel()->text(), "初盘：-/-/-");
    EXPECT_FALSE(second->addFavButton()->isSelected());
}

TEST_F(BeginSoonViewControllerTest, TheOrderSettingRegroupsWhatIsHeldWithoutARequest)
{
    open();
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
    EXPECT_EQ(shown(), "霜河联 | 鸣沙城 | 北湾流浪者 | 云岭 | 松江星");
    EXPECT_TRUE(cellAt(0, 0)->isLastRow());
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(list->tableView().headerViewForSection(2));
    EXPECT_EQ(header->leagueNameLabel()->text(), "霜河甲级联赛");
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
    EXPECT_EQ(shown(), "霜河联 北湾流浪者 | 鸣沙城 云岭 | 松江星");
    EXPECT_EQ(callsTo("v3/diary?"), 1u);
}

TEST_F(BeginSoonViewControllerTest, LoadMoreAppendsUntilAPageComesBackEmpty)
{
    struct Case {
        const char* name;
        std::vector<Answer> pages; // page 1, then each load more
        int pulls;
        const char* asked;
        size_t rows;
        bool offersMore;
        bool showsEmpty;
    } cases[] = {
        { "one full page is all", { racesPage(1, 30, 30) }, 1, "1", 30, false, false },
        { "a short page keeps offering more until an empty one", { racesPage(1, 30, 45), racesPage(31, 15, 45), racesPage(0, 0, 45) }, 3, "1 2 3", 45, false, false },
        { "a failed page is asked again", { racesPage(1, 30, 45), Answer::failure(kit::URLError::NotConnectedToInternet), racesPage(31, 15, 45) }, 2, "1 2 2", 45, true, false },
        // The server counts matches its first page does not hold: the later pages are kept.
        { "an empty first page of a total above 0", { racesPage(0, 0, 45), racesPage(1, 15, 45) }, 1, "1 2", 15, true, false },
        { "no match at all", { racesPage(0, 0, 0, true) }, 1, "1", 0, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.pages);
        for (int i = 0; i < c.pulls; ++i)
            pullAtTheBottom();
        EXPECT_EQ(pagesAsked(), c.asked);
        size_t rows = 0;
        for (long s = 0; s < list->tableView().numberOfSections(); ++s)
            rows += static_cast<size_t>(list->tableView().numberOfRowsInSection(s));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(list->canLoading(), c.offersMore);
        EXPECT_EQ(list->dataEmptyView()->isHidden(), !c.showsEmpty);
        freshCase();
    }
}

TEST_F(BeginSoonViewControllerTest, ARefreshReplacesTheOneRunningAndOnlyItsAnswerCounts)
{
    open({ Answer::silence() });
    ASSERT_EQ(callsTo("v3/diary?"), 1u);
    transport->on("diary", soon());
    list->beginRefresh();
    EXPECT_TRUE(transport->call(0).cancelled);

    // The first call's answer comes after all; its load was replaced and changes nothing.
    transport->respond(0, racesPage(1, 2, 2));
    settle();
    EXPECT_EQ(shown(), "霜河联 北湾流浪者 | 鸣沙城 云岭 | 松江星");
}

TEST_F(BeginSoonViewControllerTest, TheEmptyViewTellsAFailureOrNoNetwork)
{
    struct Case {
        const char* name;
        bool reachable;
        std::optional<Answer> answer;
        const char* text;
        size_t calls;
    } cases[] = {
        { "failed", true, Answer::failure(kit::URLError::CannotConnectToHost), "request_failed", 1 },
        { "offline", false, std::nullopt, "no_internet", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reachable = c.reachable;
        monitor->refresh();
        open(c.answer ? std::vector<Answer> { *c.answer } : std::vector<Answer> { soon() });
        EXPECT_EQ(callsTo("v3/diary?"), c.calls);
        EXPECT_FALSE(list->dataEmptyView()->isHidden());
        EXPECT_TRUE(shows(kit::localizedString(c.text)));
        freshCase();
    }
}

TEST_F(BeginSoonViewControllerTest, TheStarChangesAtOnceAndComesBackWhenTheServerRefuses)
{
    struct Case {
        const char* name;
        bool loggedIn;
        long row; // in the first section: 0 is a favourite, 1 is not
        std::optional<Answer> answer;
        const char* call;
        bool starAtOnce;
        bool starAfter;
        int posted;
        const char* opened;
    } cases[] = {
        { "logged out: the login screen, nothing sent", false, 1, std::nullopt, nullptr, false, false, 0, "login" },
        { "a new favourite", true, 1, Answer::json(R"({"result":"ok"})"), "race/fav?", true, true, 1, nullptr },
        { "a favourite taken off", true, 0, Answer::json(R"({"result":"ok"})"), "race/unfav?", false, false, 1, nullptr },
        { "a refused favourite", true, 1, Answer::failure(kit::URLError::NotConnectedToInternet), "race/fav?", true, false, 0, nullptr },
        { "a refused removal", true, 0, Answer::failure(kit::URLError::NotConnectedToInternet), "race/unfav?", false, true, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn)
            NetworkManager::manager().setSession(makeSession());
        if (c.answer) {
            transport->on("race/fav", c.answer->after(1));
            transport->on("race/unfav", c.answer->after(1));
        }
        int posted = 0;
        auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshFavStatus, nullptr, [&](const kit::Notification&) { ++posted; });
        open();
        const bool before = cellAt(0, c.row)->addFavButton()->isSelected();
        ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(0, c.row)->addFavButton()));
        EXPECT_EQ(cellAt(0, c.row)->addFavButton()->isSelected(), c.call ? c.starAtOnce : before);
        advance(1);
        settle();
        EXPECT_EQ(cellAt(0, c.row)->addFavButton()->isSelected(), c.call ? c.starAfter : before);
        EXPECT_EQ(callsTo("race/fav?") + callsTo("race/unfav?"), c.call ? 1u : 0u);
        if (c.call) {
            EXPECT_EQ(callsTo(c.call), 1u);
        }
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(shows(kit::localizedString("no_internet")), c.call && c.starAfter != c.starAtOnce);
        EXPECT_EQ(openers->count("login"), c.opened ? 1u : 0u);
        // The list's own toggle never reloads it.
        EXPECT_EQ(callsTo("v3/diary?"), 1u);
        freshCase();
    }
}

TEST_F(BeginSoonViewControllerTest, FavouritesChangedElsewhereReloadItOnlyWhileItIsHidden)
{
    open();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(NotificationRefreshFavStatus);
    settle();
    EXPECT_EQ(callsTo("v3/diary?"), 1u) << "shown: its own stars post this";

    // Another screen covers it: a change reloads it from page 1 at once.
    auto other = std::make_shared<kit::ViewController>();
    list->navigationController()->pushViewController(other, false);
    center.post(NotificationRefreshFavStatus);
    settle();
    EXPECT_EQ(callsTo("v3/diary?"), 2u);
    EXPECT_NE(transport->lastCall().url().find("page=1&"), std::string::npos);

    // Back on screen, it listens no more.
    list->navigationController()->popViewControllerAnimated(false);
    center.post(NotificationRefreshFavStatus);
    settle();
    EXPECT_EQ(callsTo("v3/diary?"), 2u);
}

TEST_F(BeginSoonViewControllerTest, ATapOpensTheMatchDetail)
{
    open();
    list->tableView().layoutIfNeeded();
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(1, 1)->statusContentView()));
    ASSERT_EQ(openers->opened.size(), 1u);
    EXPECT_EQ(openers->opened[0], "race detail 沙洲超级联赛/3104");
}

}
