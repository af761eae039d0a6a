/*
 * Checks the detail page of a single tip: what can be tapped, which sections and stamp show, and
 * what the market rows reveal to different viewers. A test takes the tip from a stored answer,
 * changes a few of its fields, and opens it on a navigation stack built for the case. Stack, tip
 * and session together decide what the page shows, so a session is set before the page opens.
 * Tests that open several pages call freshCase between them, and set the session again afterwards
 * where it matters.
 */
#include "tips/RecommendDetailViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/tips/RecommendDetailRaceResultViewTestApi.h"
#include "tips/RecommendDetailPanKouView.h"
#include "tips/RecommendDetailRaceResultView.h"
#include "tips/RecommendDetailReasonView.h"
#include "tips/RecommendDetailUserInfoView.h"
#include "tips/RecommendDetailView.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/RaceDetailTabs.h"

#include <gtest/gtest.h>

namespace {

// user/jingcai@settled.json: tip 9 by 2002 北湾看球人, charged 30 and not bought, on the finished
// match 2201 东屿流浪者-岚湾竞技 (2:1), staked 100, won 10 (95 coins), with a reason.
std::shared_ptr<ResRecommendDetail> tip(const testsupport::JsonChanges& changes = {})
{
    // Each change pairs a path inside the tip with JSON text, so a string value brings its own
    // quotes: "100" in quotes is a string, a bare 10 is a number. Without changes the tip is the
    // settled one described above.
    return ResRecommendDetail::initWithDictionary(*testsupport::answerPart("user/jingcai@settled", "/jingcai/0", changes));
}

// Screens standing for the match detail and a user's profile on the stack.
class MatchScreen : public kit::ViewController, public RaceDetailTabHost {
public:
    // The scroll callbacks are empty because this screen only has to be present in the stack as a
    // RaceDetailTabHost; the tests never scroll it.
    void scrollViewWillBeginDragging(kit::ScrollView&) override { }
    void scrollViewDidScroll(kit::ScrollView&) override { }
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override { }
};
class ProfileScreen : public kit::ViewController, public UserProfileScreen { };

class RecommendDetailTest : public testsupport::ScreenTest {
protected:
    // The detail of `shown` on top of `below` (bottom first; none: the detail is the root).
    void open(const std::shared_ptr<ResRecommendDetail>& shown, std::vector<std::shared_ptr<kit::ViewController>> below = { std::make_shared<kit::ViewController>(), std::make_shared<kit::ViewController>() })
    {
        // The tip is handed over before the detail enters the navigation stack and the window, so
        // the page has its data by the time it is shown.
        detail = std::make_shared<RecommendDetailViewController>();
        keep(detail);
        detail->setRecommendDetail(shown);
        std::shared_ptr<kit::NavigationController> navigation;
        // The first screen becomes the navigation root and the others are pushed on it without
        // animation. With two screens below, the detail ends up third; with an empty list it
        // becomes the root itself.
        for (const auto& screen : below) {
            if (!navigation)
                navigation = std::make_shared<kit::NavigationController>(screen);
            else
                navigation->pushViewController(screen, false);
        }
        if (navigation)
            navigation->pushViewController(detail, false);
        else
            navigation = std::make_shared<kit::NavigationController>(detail);
        window->setRootViewController(navigation);
        settle();
        // Tests read frames directly after open, so layout is forced here instead of being left
        // for a later pass.
        page().layoutIfNeeded();
    }
    RecommendDetailView& page() { return *detail->recommendDetailView(); }

    std::shared_ptr<RecommendDetailViewController> detail;
};

TEST_F(RecommendDetailTest, WhatIsTappableFollowsTheScreensBelow)
{
    struct Case {
        const char* name;
        // A function rather than a ready list, so that each case gets new screens when its turn
        // comes and none are carried over from the stack before.
        std::function<std::vector<std::shared_ptr<kit::ViewController>>()> below;
        bool raceTappable;
        bool authorTappable;
    };
    // The match stops being tappable only when its own screen is directly below. The author needs
    // more: with fewer than two screens below, or with a profile two places down, the author is
    // not tappable either.
    const Case cases[] = {
        { "from another list", [] { return std::vector<std::shared_ptr<kit::ViewController>> { std::make_shared<kit::ViewController>(), std::make_shared<kit::ViewController>() }; }, true, true },
        { "from the match's tips tab", [] { return std::vector<std::shared_ptr<kit::ViewController>> { std::make_shared<kit::ViewController>(), std::make_shared<MatchScreen>() }; }, false, true },
        { "from a list opened from a profile", [] { return std::vector<std::shared_ptr<kit::ViewController>> { std::make_shared<ProfileScreen>(), std::make_shared<kit::ViewController>() }; }, true, false },
        { "right above the root", [] { return std::vector<std::shared_ptr<kit::ViewController>> { std::make_shared<kit::ViewController>() }; }, true, false },
        // The detail as the root screen reads no screen below it.
        { "as the root", [] { return std::vector<std::shared_ptr<kit::ViewController>> {}; }, true, false },
    };
    for (const auto& c : cases) {
        open(tip(), c.below());
        auto& header = *page().raceInfoView();
        EXPECT_EQ(!header.arrowImageView().isHidden(), c.raceTappable) << c.name;
        EXPECT_EQ(!page().userInfoView()->iamgeView()->isHidden(), c.authorTappable) << c.name;
        // The results of both taps are ignored on purpose, since in some cases nothing there
        // reacts. What counts is the list of opened screens, compared as a whole: from the match's
        // tips tab it must hold just "user profile 2002".
        kit::ViewQuery::tap(header.teamLabel());
        kit::ViewQuery::tap(*page().userInfoView()->userInfo()->nameLabel());
        std::vector<std::string> expected;
        if (c.raceTappable)
            expected.push_back("race detail 东屿超级联赛/2201");
        if (c.authorTappable)
            expected.push_back("user profile 2002");
        EXPECT_EQ(openers->opened, expected) << c.name;
        // The opened list is compared in full, so what this case recorded must not reach the next
        // one.
        freshCase();
    }
}

TEST_F(RecommendDetailTest, TheSectionsAndTheStampFollowTheResult)
{
    struct Case {
        long result;
        bool panel;
        // Null means that the stamp is hidden for this result.
        const char* stamp;
    };
    // The panel and the stamp do not go together: -100 shows neither, while -50 shows the invalid
    // stamp without a panel. The last case, 7, is none of the other results; it gets the invalid
    // stamp too, but keeps the panel.
    const Case cases[] = { { -100, false, nullptr }, { 10, true, "recommend_result_win" }, { 5, true, "recommend_result_winhalf" }, { 0, true, "recommend_result_zou" },
        { -5, true, "recommend_result_losehalf" }, { -10, true, "recommend_result_lose" }, { -50, false, "recommend_result_invalid" }, { 7, true, "recommend_result_invalid" } };
    for (const auto& c : cases) {
        open(tip({ { "/jieguo", std::to_string(c.result) } }));
        EXPECT_EQ(!page().raceResultView()->isHidden(), c.panel) << c.result;
        EXPECT_EQ(page().resultImageView()->isHidden(), c.stamp == nullptr) << c.result;
        if (c.stamp) {
            EXPECT_EQ(page().resultImageView()->image(), kit::Image::imageNamed(c.stamp)) << c.result;
        }
        // The market rows must start where the section above ends: the result panel if it shows,
        // otherwise the match header. The cast gives both branches a common type, which the
        // conditional expression needs.
        const auto& above = c.panel ? *page().raceResultView() : static_cast<HeaderFooterBaseView&>(*page().raceInfoView());
        EXPECT_DOUBLE_EQ(page().yanzhuView()->frame().y(), above.frame().maxY()) << c.result;
        const double width = page().bounds().width();
        if (c.stamp) {
            // The stamp is a 60 by 60 square kept 25 from the right edge, so on a page 375 wide
            // its x would be 375 - 25 - 60 = 290.
            EXPECT_EQ(page().resultImageView()->frame(), (kit::Rect { width - 25 - 60, 70, 60, 60 })) << c.result;
        }
        freshCase();
    }
    open(tip());
    EXPECT_EQ(RecommendDetailRaceResultViewTestApi(*page().raceResultView()).halfGoalLabel()->text(), "1 : 0");
    EXPECT_EQ(RecommendDetailRaceResultViewTestApi(*page().raceResultView()).halfCornerLabel()->text(), "3 : 2");
    EXPECT_EQ(RecommendDetailRaceResultViewTestApi(*page().raceResultView()).fullGoalLabel()->text(), "2 : 1");
    // The scrollable height ends at the last section that shows: the reason here, and the market
    // rows below once the reason is hidden.
    EXPECT_DOUBLE_EQ(page().contentSize().height, page().reasonView()->frame().maxY());
    freshCase();
    open(tip({ { "/reason", R"("")" } }));
    EXPECT_TRUE(page().reasonView()->isHidden());
    EXPECT_DOUBLE_EQ(page().contentSize().height, page().yanzhuView()->frame().maxY());
}

TEST_F(RecommendDetailTest, MarketRowsShowTheStakeToItsOwnerAndThePickByTheRules)
{
    // The owner: four rows, the returned coins alone bold and red.
    NetworkManager::manager().setSession(makeSession("2002"));
    open(tip({ { "/yazhu_coin", R"("100")" }, { "/jieguo_coin", R"("100")" } }));
    auto& rows = *page().yanzhuView();
    EXPECT_TRUE(rows.isShowYazhuCoin());
    // The owner's stake row accounts for the difference to the 88 checked for another viewer
    // below: 114 - 88 = 26.
    EXPECT_DOUBLE_EQ(rows.contentView().frame().height(), 114);
    const auto runs = rows.yazhuCoinView()->rightLabel()->attributedText().runs();
    // Runs of one look may merge: what counts is that the last number alone is bold and red.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(rows.yazhuCoinView()->rightLabel()->attributedText().string(), "100金币，返还100金币");
    // Counting from the end finds the returned number even if the runs before it merge. With the
    // three runs "100金币，返还", "100" and "金币" the index is 3 - 2 = 1; the size check above keeps it
    // in range.
    const auto& coins = runs[runs.size() - 2];
    EXPECT_EQ(coins.text, "100");
    EXPECT_EQ(coins.attributes.color, ColorAdditional::textRedColor());
    EXPECT_EQ(coins.attributes.font, FontAdditional::defaultBoldFontWithSize(13));
    EXPECT_EQ(runs.front().attributes.color, ColorAdditional::textBlackColor());
    EXPECT_EQ(runs.back().text, "金币");
    EXPECT_EQ(rows.chargeView()->rightLabel()->text(), "30金币");
    freshCase();

    // Another viewer: three rows, and the pick of a charged tip on an unfinished match, not bought,
    // reads "need charge" whatever the opener did (the detail checks for itself).
    NetworkManager::manager().setSession(makeSession("1001"));
    // Two changes are needed to get an open tip from the stored one: the result goes back to
    // unsettled and the match to a running status. The charge of 30 stays as stored.
    open(tip({ { "/jieguo", "-100" }, { "/race/status", "58" } }));
    EXPECT_FALSE(page().yanzhuView()->isShowYazhuCoin());
    EXPECT_DOUBLE_EQ(page().yanzhuView()->contentView().frame().height(), 88);
    EXPECT_EQ(page().yanzhuView()->yazhuView()->rightLabel()->text(), kit::localizedString("recommend_need_charge"));
    freshCase();

    // A free tip, and a tip without an author: no author is named, never the viewer.
    NetworkManager::manager().setSession(makeSession("1001"));
    open(tip({ { "/shoufei_coin", R"("0")" }, { "/user", "undefined" } }));
    EXPECT_EQ(page().yanzhuView()->chargeView()->rightLabel()->text(), kit::localizedString("free"));
    EXPECT_EQ(page().yanzhuView()->chargeView()->rightLabel()->textColor(), ColorAdditional::textGreenColor());
    // The same viewer who was refused the pick above reads it here: side, handicap -0.5 and odds
    // 1.95 in brackets.
    EXPECT_EQ(page().yanzhuView()->yazhuView()->rightLabel()->text(), kit::localizedString("race_host") + " -0.5 (1.95)");
    EXPECT_EQ(page().userInfoView()->userInfo()->nameLabel()->text(), "");
    // Without an author the viewer must not count as the owner, so the stake row stays away.
    EXPECT_FALSE(page().yanzhuView()->isShowYazhuCoin());
}

}
