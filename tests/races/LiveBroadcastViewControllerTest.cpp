#include "races/LiveBroadcastViewController.h"
#include "kit/base/Localization.h"
#include "kit/services/AnalyticsReporter.h"
#include "kit/services/SystemSound.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "tests/support/RaceRows.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/alerts/PushNotificationManagerTestApi.h"
#include "ui/ColorAdditional.h"
#include "ui/TableViewAdditional.h"
#include "ui/alerts/PushNotificationManager.h"
#include "ui/alerts/TopNoticeView.h"
#include "ui/races/RaceTableSectionHeaderView.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// The answers of "score" are under tests/data/answers: score.json (the full load: 1001 枫港-白川
// 0:0 and 1002 金林-蓝海 1:1 of 北岚超, 1003 鹿川-华丹城 0:2 of 维索超; marker m1) answers every call a test
// says nothing about; @goal (1001 becomes 1:0; m2), @changes (1002 becomes 2:2, 1003 0:1, 1004
// 景禾-高嘉 of 北岚超 is new, 1001 and the unknown 9999 have finished; m3), @nothing (no rows; m4).
// The list is seen through its face: the rows it shows (by host name), the calls it sends (the
// marker of each tick, and whether a timer runs: a call every 15 seconds), its views and the goal
// records it hands over.
Answer score(std::string_view variant)
{
    return Answer::file("score@" + std::string(variant));
}

// A match of the feed in its second half, of 北岚超, with `hostGoals` to 0.
std::string feedMatch(int id, int hostGoals = 0)
{
    std::string i = std::to_string(id);
    return R"({"id":")" + i + R"(","status":50,"host":{"i":")" + i + R"(h","n":"H)" + i + R"("},"guest":{"i":")" + i + R"(g","n":"G)" + i
        + R"("},"league":{"i":"36","fn":"北岚超"},"rd":{"hg":)" + std::to_string(hostGoals) + R"(,"gg":0}})";
}

// A feed of `count` matches of one league, ids from `first`.
Answer manyMatches(int first, int count, std::string mt)
{
    testsupport::JsonChanges changes { { "/mt", "\"" + mt + "\"" }, { "/rs", "[]" } };
    for (int i = first; i < first + count; ++i)
        changes.push_back({ "/rs/-", feedMatch(i) });
    return testsupport::answerWith("score@nothing", changes);
}

class LiveBroadcastViewControllerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto& settings = KXConfigManager::sharedInstance();
        settings.setRaceSortBy(RaceSortOrder::ByLeague);
        settings.setPlaySoundForGoal(true);
        settings.setPlayVibrateForGoal(true);
        settings.setPlayNoticeViewForGoal(true);
        settings.setPlayOnlyForFaved(false);
        replaceManager();
        kit::TestHooks::clearPlayedSounds();
        transport->on("app/clear_app_last_visit", Answer::json(R"({"result":"ok"})"));
    }
    void TearDown() override
    {
        // A goal's sound is played on the manager's queue, from the settings that the screen
        // fixture's tear-down drops: it ends first.
        PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
        ScreenTest::TearDown();
        PushNotificationManager::setSharedInstance(nullptr);
        manager.reset();
    }

    // A new banner manager for the app; the one before has played its sounds.
    void replaceManager()
    {
        if (manager)
            PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
        manager = std::make_shared<PushNotificationManager>();
        PushNotificationManager::setSharedInstance(manager);
    }
    // Shows the list in a navigation controller and lets its first load (0.25 s later) answer.
    void open()
    {
        list = std::make_shared<LiveBroadcastViewController>();
        list->setFilterBy(RaceQuickFilter::All);
        ScreenTest::open(list);
        advance(LiveBroadcastViewController::FirstLoadDelay);
        settle();
    }
    // The calls of the live feed so far.
    std::vector<kit::ScriptedTransport::Call> feedCalls()
    {
        std::vector<kit::ScriptedTransport::Call> calls;
        for (const auto& call : transport->calls())
            if (call.url().find("v3/score?") != std::string::npos)
                calls.push_back(call);
        return calls;
    }
    static bool asksWith(const kit::ScriptedTransport::Call& call, const std::string& mt) { return call.url().find("mt=" + mt) != std::string::npos; }
    // The rows shown, by section: "枫港 金林 | 鹿川".
    std::string shown() { return testsupport::shownRows(list->tableView()); }
    // Whether the list's timer runs: one more call of the feed 15 seconds on, asking with `marker`.
    bool ticksWith(const std::string& marker)
    {
        size_t before = feedCalls().size();
        advance(LiveBroadcastViewController::UpdateInterval);
        settle();
        return feedCalls().size() == before + 1 && asksWith(feedCalls().back(), marker);
    }
    std::shared_ptr<RaceTableViewCell> cellAt(long section, long row)
    {
        list->tableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<RaceTableViewCell>(list->tableView().cellForRowAtIndexPath({ section, row }));
    }
    static bool highlighted(const kit::Label& label) { return label.backgroundColor() == kit::Color::colorWithHexRGB(LiveBroadcastViewController::HighlightColor); }
    void tick(Answer answer)
    {
        transport->on("score", std::move(answer));
        advance(LiveBroadcastViewController::UpdateInterval);
        settle();
    }

    std::shared_ptr<PushNotificationManager> manager;
    std::shared_ptr<LiveBroadcastViewController> list;
};

TEST_F(LiveBroadcastViewControllerTest, TheFirstLoadComesAfterAQuarterSecondAndTheTickSendsTheStoredMarker)
{
    list = std::make_shared<LiveBroadcastViewController>();
    list->setFilterBy(RaceQuickFilter::All);
    ScreenTest::open(list);
    advance(0.2);
    EXPECT_TRUE(feedCalls().empty());
    EXPECT_TRUE(kit::Application::sharedApplication().isIdleTimerDisabled());
    advance(0.05);
    settle();
    ASSERT_EQ(feedCalls().size(), 1u);
    EXPECT_TRUE(asksWith(feedCalls()[0], "0")) << feedCalls()[0].url();
    EXPECT_EQ(shown(), "枫港 金林 | 鹿川");
    EXPECT_TRUE(list->dataEmptyView()->isHidden());

    // The rows: live lines, scores, badges, headers.
    auto first = cellAt(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->hostNameLabel()->text(), "枫港");
    EXPECT_EQ(first->hostScoreLabel()->text(), "0");
    EXPECT_EQ(first->hostCornerLabel()->text(), "3");
    EXPECT_EQ(first->hostYellowCardLabel()->text(), "1");
    EXPECT_EQ(first->guestYellowCardLabel()->text(), "");
    EXPECT_EQ(first->statusLabel()->text(), "30'");
    EXPECT_EQ(first->statusLabel()->textColor(), ColorAdditional::textRedColor());
    EXPECT_EQ(first->startPanKouLabel()->text(), "初盘：0.5/2.5/9.5");
    EXPECT_EQ(first->livePanKouLabel()->text(), "即时：0.25/2.25/10");
    EXPECT_EQ(first->livePanKouLabel()->textColor(), ColorAdditional::textGreenColor());
    EXPECT_FALSE(first->isLastRow());
    EXPECT_TRUE(cellAt(0, 1)->isLastRow());
    EXPECT_TRUE(first->isLiveRace());
    EXPECT_FALSE(first->eventGraphView()->isHidden());
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(list->tableView().headerViewForSection(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->leagueNameLabel()->text(), "维索超");

    // The timer: the tick sends the full load's marker, the next one the tick's.
    tick(score("nothing"));
    ASSERT_EQ(feedCalls().size(), 2u);
    EXPECT_TRUE(asksWith(feedCalls()[1], "m1")) << feedCalls()[1].url();
    EXPECT_EQ(shown(), "枫港 金林 | 鹿川");
    tick(score("nothing"));
    EXPECT_TRUE(asksWith(feedCalls()[2], "m4"));
}

TEST_F(LiveBroadcastViewControllerTest, AHostGoalMakesOneRecordWithSoundBannerAndAMinuteOfHighlight)
{
    open();
    tick(score("goal"));
    ASSERT_EQ(manager->goalFlashArray().size(), 1u);
    const auto& record = *manager->goalFlashArray()[0];
    EXPECT_EQ(record.teamId(), "2047");
    EXPECT_EQ(record.raceId(), "1001");
    EXPECT_EQ(record.goal(), 1u);
    EXPECT_FALSE(record.isPushGoal());
    EXPECT_FALSE(record.isFaved());
    EXPECT_EQ(record.infoString(), "北岚超 枫港（" + kit::localizedString("shoting") + "）1:0 白川");

    // The notice plays at once: sound and vibration, then the banner for 7 seconds.
    ASSERT_TRUE(PushNotificationManagerTestApi(*manager).currentNotification());
    EXPECT_EQ(PushNotificationManagerTestApi(*manager).currentNotification()->infoString(), record.infoString());
    PushNotificationManagerTestApi(*manager).waitUntilSoundsPlayed();
    EXPECT_FALSE(kit::SystemSound::playedSounds().empty());
    EXPECT_TRUE(manager->topNoticeView().isPresented());
    advance(PushNotificationManager::BannerInSeconds + PushNotificationManager::BannerHoldSeconds + PushNotificationManager::BannerOutSeconds);
    settle();
    EXPECT_FALSE(PushNotificationManagerTestApi(*manager).currentNotification());

    // The scoring team's name, not the other one, is highlighted while the record is under a minute old.
    auto cell = cellAt(0, 0);
    EXPECT_TRUE(highlighted(*cell->hostNameLabel()));
    EXPECT_FALSE(highlighted(*cell->guestNameLabel()));
    EXPECT_EQ(cell->hostScoreLabel()->text(), "1");
    EXPECT_FALSE(highlighted(*cellAt(0, 1)->hostNameLabel()));
    // The goal came at 15.25 s: at 75 s the row is still highlighted, at 75.5 s no longer.
    transport->on("score", score("nothing"));
    advance(75.0 - 15.25 - 7.0 - 0.1);
    list->dealTableDatasource();
    EXPECT_TRUE(highlighted(*cellAt(0, 0)->hostNameLabel()));
    advance(0.5);
    list->dealTableDatasource();
    EXPECT_FALSE(highlighted(*cellAt(0, 0)->hostNameLabel()));

    // The same goal again (a repeated answer) makes no second record.
    tick(score("goal"));
    EXPECT_EQ(manager->goalFlashArray().size(), 1u);
}

TEST_F(LiveBroadcastViewControllerTest, TheConfirmedFilterDecidesTheNoticeAndTheQuickFilterDoesNot)
{
    struct Case {
        const char* what;
        std::vector<std::string> hiddenLeagues;
        RaceQuickFilter quickFilter;
        bool notice;
    } cases[] = {
        { "no filter", {}, RaceQuickFilter::All, true },
        { "hidden by the favourites button only", {}, RaceQuickFilter::Faved, true },
        { "a league hidden on the filter screen", { "36" }, RaceQuickFilter::All, false },
        { "another league hidden", { "8" }, RaceQuickFilter::All, true },
    };
    for (const auto& c : cases) {
        replaceManager();
        transport->on("score", Answer::file("score"));
        open();
        auto filter = std::make_shared<RaceFilterByObject>();
        filter->setFilterType(RaceFilterByObject::FilterType::ByLeague);
        filter->setFilterArray(c.hiddenLeagues);
        list->setRaceFilterByObject(filter);
        list->setFilterBy(c.quickFilter);
        list->dealTableDatasource();
        tick(score("goal"));
        EXPECT_EQ(manager->goalFlashArray().size(), 1u) << c.what;
        EXPECT_EQ(PushNotificationManagerTestApi(*manager).currentNotification() != nullptr, c.notice) << c.what;
        list->viewWillDisappear(false);
        window->setRootViewController(nullptr);
        list.reset();
        settle();
    }
}

TEST_F(LiveBroadcastViewControllerTest, AnUpdateReplacesAppendsAndRemovesAndFindsEveryGoal)
{
    open();
    tick(score("changes"));
    // 1001 finished, 1002 and 1003 replaced in place, 1004 appended last in its league; 9999 ignored.
    EXPECT_EQ(shown(), "金林 景禾 | 鹿川");
    ASSERT_EQ(manager->goalFlashArray().size(), 2u);
    EXPECT_EQ(manager->goalFlashArray()[0]->teamId(), "2060");
    EXPECT_EQ(manager->goalFlashArray()[0]->goal(), 2u);
    EXPECT_EQ(manager->goalFlashArray()[0]->infoString(), "北岚超 金林（" + kit::localizedString("shoting") + "）2:2 蓝海");
    EXPECT_EQ(manager->goalFlashArray()[1]->teamId(), "2061");
    EXPECT_EQ(manager->goalFlashArray()[1]->infoString(), "北岚超 金林 2:2 蓝海（" + kit::localizedString("shoting") + "）");
    // A goal taken back (0:2 to 0:1) makes no record; the row shows the new count.
    EXPECT_EQ(cellAt(1, 0)->guestScoreLabel()->text(), "1");

    // The last match finishing shows the empty view; the timer goes on.
    tick(Answer::json(R"({"result":"ok","mt":"m5","rs":[{"id":"1002","status":"-1"},{"id":"1003","status":"-1"},{"id":"1004","status":"-1"}]})"));
    EXPECT_TRUE(asksWith(feedCalls().back(), "m3")) << "the update's marker";
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(list->dataEmptyView()->isHidden());
    // An update into an empty list appends.
    tick(score("goal"));
    EXPECT_TRUE(asksWith(feedCalls().back(), "m5"));
    EXPECT_EQ(shown(), "枫港");
}

// A match is known by its id: an update replaces the first match held with it, appends a new id once
// however often it is sent, and removes the first one held of a finished match.
TEST_F(LiveBroadcastViewControllerTest, AnUpdateTakesEachIdOnceAndChangesItsFirstHeldMatch)
{
    auto row = [](const std::string& id, const std::string& host) {
        return R"({"id":")" + id + R"(","status":50,"host":{"i":"h","n":")" + host + R"("},"guest":{"i":"g","n":"G"},"league":{"i":"36","fn":"北岚超"}})";
    };
    transport->on("score", Answer::json(R"({"result":"ok","mt":"m1","rs":[)" + row("7", "Ha") + "," + row("7", "Hb") + "," + row("8", "Hc") + "]}"));
    open();
    EXPECT_EQ(shown(), "Ha Hb Hc");
    tick(Answer::json(R"({"result":"ok","mt":"m2","rs":[)" + row("7", "Hn") + "," + row("9", "Hd") + "," + row("9", "He") + R"(,{"id":"7","status":"-1"},{"id":"8","status":"-1"}]})"));
    // 7 replaced in its first place, then that one removed; 9 appended once; 8 removed.
    EXPECT_EQ(shown(), "Hb Hd");
}

// Most matches do not change from one update to the next: a match sent byte for byte as before
// keeps its record and row as they are, one that changed is read anew (and its goal found), and one
// whose star the user changed is read anew, as if nothing were kept, with the star the user set
// while the change is unanswered.
TEST_F(LiveBroadcastViewControllerTest, AMatchSentUnchangedKeepsItsRecordAndTheOthersAreReadAnew)
{
    NetworkManager::manager().setSession(makeSession());
    auto feed = [](std::string mt, int secondHostGoals) {
        testsupport::JsonChanges changes { { "/mt", "\"" + mt + "\"" }, { "/rs", "[]" } };
        for (int i = 1001; i <= 1003; ++i)
            changes.push_back({ "/rs/-", feedMatch(i, i == 1002 ? secondHostGoals : 0) });
        return testsupport::answerWith("score@nothing", changes);
    };
    transport->on("score", feed("m1", 0));
    open();
    auto before = *list->originalRaces();
    ASSERT_EQ(before.size(), 3u);

    tick(feed("m2", 1));
    auto after = *list->originalRaces();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].get(), before[0].get());
    EXPECT_NE(after[1].get(), before[1].get());
    EXPECT_EQ(after[2].get(), before[2].get());
    EXPECT_EQ(shown(), "H1001 H1002 H1003");
    EXPECT_EQ(cellAt(0, 1)->hostScoreLabel()->text(), "1");
    ASSERT_EQ(manager->goalFlashArray().size(), 1u);
    EXPECT_EQ(manager->goalFlashArray()[0]->raceId(), "1002");

    // The star of 1003, its call unanswered: the next update reads 1003 anew and keeps the star.
    transport->on("race/fav", Answer::silence());
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(0, 2)->addFavButton()));
    EXPECT_TRUE(after[2]->isFaved());
    tick(feed("m3", 1));
    auto later = *list->originalRaces();
    EXPECT_EQ(later[0].get(), before[0].get());
    EXPECT_EQ(later[1].get(), after[1].get());
    EXPECT_NE(later[2].get(), after[2].get());
    EXPECT_TRUE(later[2]->isFaved());
    EXPECT_TRUE(cellAt(0, 2)->addFavButton()->isSelected());
    EXPECT_EQ(manager->goalFlashArray().size(), 1u);
}

// A tick that leaves every row where it stood fills again only the rows whose match changed (a row
// of a match sent unchanged is left as it is: a mark put on it stays) and the rows a goal
// highlights, until the highlight is over; a tick that moves rows reloads them all.
TEST_F(LiveBroadcastViewControllerTest, ATickFillsAgainOnlyTheRowsWhoseMatchChanged)
{
    // 1001-1003 of one league; `hostGoals` of 1002, `minute` of 1003.
    auto feed = [](std::string mt, int hostGoals, int minute, bool withFourth) {
        testsupport::JsonChanges changes { { "/mt", "\"" + mt + "\"" }, { "/rs", "[]" } };
        for (int i = 1001; i <= (withFourth ? 1004 : 1003); ++i)
            changes.push_back({ "/rs/-", feedMatch(i, i == 1002 ? hostGoals : 0) });
        changes.push_back({ "/rs/2/status", std::to_string(minute) });
        return testsupport::answerWith("score@nothing", changes);
    };
    const std::string mark = "marked";
    auto markRows = [&] {
        for (long row = 0; row < 3; ++row)
            cellAt(0, row)->hostCornerLabel()->setText(mark);
    };
    auto marked = [&](long row) { return cellAt(0, row)->hostCornerLabel()->text() == mark; };
    transport->on("score", feed("m1", 0, 60, false));
    open();
    markRows();

    // 1002 scores, 1003's minute moves on, 1001 is sent as it was.
    tick(feed("m2", 1, 61, false));
    EXPECT_EQ(shown(), "H1001 H1002 H1003");
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(cellAt(0, 1)->hostScoreLabel()->text(), "1");
    EXPECT_TRUE(highlighted(*cellAt(0, 1)->hostNameLabel()));
    EXPECT_EQ(cellAt(0, 2)->statusLabel()->text(), "61'");
    ASSERT_EQ(manager->goalFlashArray().size(), 1u);
    EXPECT_EQ(manager->goalFlashArray()[0]->raceId(), "1002");

    // 1003 moves on again; 1002, unchanged, is filled again while its goal is highlighted, and
    // shows no highlight once the minute is over.
    markRows();
    tick(feed("m3", 1, 62, false));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(highlighted(*cellAt(0, 1)->hostNameLabel()));
    EXPECT_EQ(cellAt(0, 2)->statusLabel()->text(), "62'");
    for (int minute = 63; minute < 67; ++minute)
        tick(feed("m" + std::to_string(minute), 1, minute, false));
    EXPECT_FALSE(highlighted(*cellAt(0, 1)->hostNameLabel()));
    EXPECT_EQ(manager->goalFlashArray().size(), 1u);

    // A new match moves the rows: every row is filled again.
    markRows();
    tick(feed("m9", 1, 66, true));
    EXPECT_EQ(shown(), "H1001 H1002 H1003 H1004");
    for (long row = 0; row < 3; ++row)
        EXPECT_FALSE(marked(row)) << row;
}

TEST_F(LiveBroadcastViewControllerTest, AnAppendedMatchKeepsATableAtItsBottomThere)
{
    useScreen({ 320, 480 });
    transport->on("score", manyMatches(1, 12, "m1"));
    open();
    auto& table = list->tableView();
    table.layoutIfNeeded();
    // Not at the bottom: the offset stays.
    tick(manyMatches(100, 1, "m2"));
    EXPECT_EQ(table.contentOffset().y, 0);
    // At the bottom: brought to the new bottom.
    table.setContentOffset({ 0, table.contentSize().height - table.frame().height() });
    ASSERT_TRUE(TableViewAdditional::isScrollToBottom(table));
    tick(manyMatches(200, 1, "m3"));
    advance(0.5);
    EXPECT_EQ(table.contentOffset().y, table.contentSize().height - table.frame().height());
    EXPECT_TRUE(TableViewAdditional::isScrollToBottom(table));
}

TEST_F(LiveBroadcastViewControllerTest, AReloadAndAFullLoadAnsweringOutOfOrderLeaveOneTimer)
{
    open();
    // A full load (the pull) stays open; the list leaves and comes back, and its reload stays open too.
    transport->on("score", Answer::silence());
    list->beginRefresh();
    size_t fullLoad = transport->callCount() - 1;
    list->viewWillDisappear(false);
    list->viewWillAppear(false);
    size_t reload = transport->callCount() - 1;
    ASSERT_NE(fullLoad, reload);
    EXPECT_FALSE(transport->call(fullLoad).cancelled);
    // The reload answers first, then the full load.
    transport->respond(reload, Answer::file("score"));
    settle();
    transport->respond(fullLoad, Answer::file("score"));
    settle();

    transport->on("score", score("nothing"));
    size_t before = feedCalls().size();
    advance(LiveBroadcastViewController::UpdateInterval);
    settle();
    EXPECT_EQ(feedCalls().size(), before + 1);
    advance(LiveBroadcastViewController::UpdateInterval);
    settle();
    EXPECT_EQ(feedCalls().size(), before + 2);
}

TEST_F(LiveBroadcastViewControllerTest, LeavingStopsTheTimerAndComingBackReloadsWithoutCancelling)
{
    open();
    transport->on("score", Answer::silence());
    advance(LiveBroadcastViewController::UpdateInterval);
    size_t runningTick = transport->callCount() - 1;
    ASSERT_TRUE(asksWith(transport->call(runningTick), "m1"));

    auto other = std::make_shared<kit::ViewController>();
    list->navigationController()->pushViewController(other, false);
    settle();
    EXPECT_FALSE(kit::Application::sharedApplication().isIdleTimerDisabled());
    // No timer runs while the list is away.
    size_t calls = transport->callCount();
    advance(30);
    EXPECT_EQ(transport->callCount(), calls);

    transport->on("score", Answer::file("score"));
    list->navigationController()->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(transport->callCount(), calls + 1);
    EXPECT_TRUE(asksWith(transport->lastCall(), "0"));
    EXPECT_FALSE(transport->call(runningTick).cancelled);
    EXPECT_TRUE(kit::Application::sharedApplication().isIdleTimerDisabled());
    EXPECT_TRUE(ticksWith("m1")) << "the timer runs again";
}

TEST_F(LiveBroadcastViewControllerTest, TheBackgroundStopsTheTimerAndTheForegroundLoadsEverything)
{
    NetworkManager::manager().setSession(makeSession());
    open();
    auto& app = kit::Application::sharedApplication();
    app.enterBackground();
    settle();
    // Logged in with matches: the last visit is cleared.
    bool cleared = false;
    for (const auto& call : transport->calls())
        cleared = cleared || call.url().find("app/clear_app_last_visit") != std::string::npos;
    EXPECT_TRUE(cleared);
    size_t calls = feedCalls().size();
    advance(30);
    EXPECT_EQ(feedCalls().size(), calls);

    app.enterForeground();
    settle();
    ASSERT_EQ(feedCalls().size(), calls + 1);
    EXPECT_TRUE(asksWith(feedCalls().back(), "0"));
    EXPECT_TRUE(ticksWith("m1")) << "the timer runs again";
}

TEST_F(LiveBroadcastViewControllerTest, AFailedFullLoadShowsTheErrorAndMakesNoTimer)
{
    transport->on("score", Answer::failure(kit::URLError::TimedOut));
    open();
    EXPECT_FALSE(list->originalRaces());
    EXPECT_EQ(shown(), "");
    ASSERT_TRUE(list->hud());
    // The first load is over: the empty view says so.
    EXPECT_FALSE(list->dataEmptyView()->isHidden());
    EXPECT_EQ(list->dataEmptyView()->titleLabel().text(), kit::localizedString("request_failed"));
    // No timer.
    size_t calls = feedCalls().size();
    advance(30);
    EXPECT_EQ(feedCalls().size(), calls);
}

TEST_F(LiveBroadcastViewControllerTest, TheMatchOrderSettingRegroupsAndFlatRowsAreAllLastRows)
{
    open();
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByTime);
    EXPECT_EQ(shown(), "枫港 | 金林 | 鹿川");
    EXPECT_TRUE(cellAt(0, 0)->isLastRow());
    auto header = std::dynamic_pointer_cast<RaceTableSectionHeaderView>(list->tableView().headerViewForSection(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->leagueNameLabel()->text(), "北岚超");
    KXConfigManager::sharedInstance().setRaceSortBy(RaceSortOrder::ByLeague);
    EXPECT_EQ(shown(), "枫港 金林 | 鹿川");
}

TEST_F(LiveBroadcastViewControllerTest, AFavouriteAnswerUpdatesItsMatchNotTheRowThatNowShowsAnother)
{
    NetworkManager::manager().setSession(makeSession());
    transport->on("score", manyMatches(1001, 1, "m1"));
    open();
    auto first = list->originalRaces()->at(0);
    transport->on("race/fav", Answer::silence());
    auto cell = cellAt(0, 0);
    ASSERT_EQ(cell->hostNameLabel()->text(), "H1001");
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->addFavButton()));
    EXPECT_TRUE(cell->addFavButton()->isSelected());
    EXPECT_TRUE(first->isFaved());
    size_t favCall = transport->callCount() - 1;
    EXPECT_NE(transport->call(favCall).url().find("race/fav"), std::string::npos);

    // Before the answer 1001 finishes and 1005, a favourite, comes: the one row now shows 1005.
    tick(Answer::json(R"({"result":"ok","mt":"m2","rs":[{"id":"1001","status":"-1"},
        {"id":"1005","status":10,"is_faved":true,"host":{"i":"5h","n":"H1005"},"guest":{"i":"5g","n":"G1005"},"league":{"i":"36","fn":"北岚超"}}]})"));
    EXPECT_EQ(shown(), "H1005");
    ASSERT_EQ(cellAt(0, 0).get(), cell.get());
    ASSERT_EQ(cell->hostNameLabel()->text(), "H1005");
    EXPECT_TRUE(cell->addFavButton()->isSelected());

    transport->respond(favCall, Answer::failure(kit::URLError::NotConnectedToInternet));
    settle();
    EXPECT_FALSE(first->isFaved());
    EXPECT_TRUE(cell->addFavButton()->isSelected());
    ASSERT_TRUE(list->hud());
}

TEST_F(LiveBroadcastViewControllerTest, AFavouriteTurnsOnAtOnceAndBackOnFailure)
{
    NetworkManager::manager().setSession(makeSession());
    open();
    auto held = *list->originalRaces();
    transport->on("race/fav", Answer::failure(kit::URLError::NotConnectedToInternet).after(1));
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(0, 1)->addFavButton()));
    EXPECT_TRUE(held[1]->isFaved());
    EXPECT_TRUE(cellAt(0, 1)->addFavButton()->isSelected());
    advance(1);
    settle();
    EXPECT_FALSE(held[1]->isFaved());
    EXPECT_FALSE(cellAt(0, 1)->addFavButton()->isSelected());

    // A success tells the other lists (once the error has gone).
    advance(3);
    settle();
    transport->on("race/fav", Answer::json(R"({"result":"ok"})"));
    size_t posted = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationRefreshFavStatus, nullptr, [&](const kit::Notification&) { ++posted; });
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(0, 1)->addFavButton()));
    settle();
    EXPECT_EQ(posted, 1u);
    EXPECT_TRUE(held[1]->isFaved());
    EXPECT_TRUE(cellAt(0, 1)->addFavButton()->isSelected());
}

// A tick sent before the star's change was answered read the match before the change: its answer
// does not undo the star the user set, and the favourites filter keeps the match. A tick sent after
// the answer is taken as it comes.
TEST_F(LiveBroadcastViewControllerTest, ATickSentBeforeTheStarWasAnsweredKeepsTheStar)
{
    NetworkManager::manager().setSession(makeSession());
    transport->on("score", manyMatches(1001, 2, "m1"));
    open();
    transport->on("race/fav", Answer::silence());
    ASSERT_TRUE(kit::ViewQuery::tap(*cellAt(0, 1)->addFavButton()));
    const size_t favCall = transport->callCount() - 1;

    transport->on("score", Answer::silence());
    advance(LiveBroadcastViewController::UpdateInterval);
    settle();
    const size_t tickCall = transport->callCount() - 1;
    ASSERT_NE(transport->call(tickCall).url().find("v3/score?"), std::string::npos);
    transport->respond(favCall, Answer::json(R"({"result":"ok"})"));
    settle();
    // The row as the service read it before the change: 1002 is no favourite, and has scored.
    transport->respond(tickCall, Answer::json(R"({"result":"ok","mt":"m2","rs":[)" + feedMatch(1002, 1) + "]}"));
    settle();
    list->setFilterBy(RaceQuickFilter::Faved);
    list->dealTableDatasource();
    ASSERT_EQ(shown(), "H1002");
    EXPECT_TRUE(cellAt(0, 0)->addFavButton()->isSelected());

    // The next tick was sent after the answer: what it says holds.
    tick(Answer::json(R"({"result":"ok","mt":"m3","rs":[)" + feedMatch(1002, 2) + "]}"));
    EXPECT_EQ(shown(), "");
    list->setFilterBy(RaceQuickFilter::All);
    list->dealTableDatasource();
    EXPECT_FALSE(cellAt(0, 1)->addFavButton()->isSelected());
}

TEST_F(LiveBroadcastViewControllerTest, AHighlightNeedsTheTeamAndTheMatchOfTheRecord)
{
    open();
    struct Case {
        const char* what;
        std::string teamId, raceId;
        bool push;
        bool hostHighlighted;
    } cases[] = {
        { "this team in this match", "2047", "1001", false, true },
        { "this team's id in another match", "2047", "1003", false, false },
        { "a pushed goal", "2047", "1001", true, false },
    };
    for (const auto& c : cases) {
        replaceManager();
        auto record = std::make_shared<LiveRaceGoalFlash>();
        record->setTeamId(c.teamId);
        record->setRaceId(c.raceId);
        record->setGoal(1);
        record->setIsPushGoal(c.push);
        manager->addGoalDataWithoutNotification(record);
        list->dealTableDatasource();
        EXPECT_EQ(highlighted(*cellAt(0, 0)->hostNameLabel()), c.hostHighlighted) << c.what;
    }
}

TEST_F(LiveBroadcastViewControllerTest, ARowTapOpensTheMatchDetail)
{
    open();
    auto cell = cellAt(1, 0);
    ASSERT_TRUE(kit::ViewQuery::tap(*cell->statusContentView()));
    EXPECT_EQ(openers->opened, std::vector<std::string> { "race detail 维索超/1003" });
}

TEST_F(LiveBroadcastViewControllerTest, TheFirstHalfLinesReplaceTheFullTimeOnesWhenTheSettingAsks)
{
    struct Case {
        bool setting;
        const char* opening;
        const char* live;
    } cases[] = {
        { false, "初盘：0.5/2.5/9.5", "即时：0.25/2.25/10" },
        { true, "初盘：0/1/-", "即时：0.25/0.75/4.5" },
    };
    open();
    for (const auto& c : cases) {
        KXConfigManager::sharedInstance().setShowHalfPankou(c.setting);
        list->dealTableDatasource();
        auto cell = cellAt(0, 0);
        EXPECT_EQ(cell->startPanKouLabel()->text(), c.opening) << c.setting;
        EXPECT_EQ(cell->livePanKouLabel()->text(), c.live) << c.setting;
        // 1002 is in the second half: always its full-time lines.
        EXPECT_EQ(cellAt(0, 1)->startPanKouLabel()->text(), "初盘：0/2.75/10.5");
    }
}

}
