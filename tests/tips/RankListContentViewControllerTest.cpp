/*
 * Drives the ranking screen with simulated taps and checks its tab titles, period choosers,
 * requests and layout. The fixture opens the screen and lets its first list load before a test
 * body runs, and its tap helper waits out the reaction, so the checks after a tap see a settled
 * screen. Choosers are searched for in the whole window, and how many are found tells whether one
 * is open. Request counts tell a tap that loads a list from one that only shows a list already
 * held.
 */
#include "tips/RankListContentViewController.h"

#include "kit/ui/Image.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/SingleChooseView.h"

#include <gtest/gtest.h>

namespace {

class RankListContentTest : public testsupport::ScreenTest {
protected:
    // The base fixture must be set up first, since the screen is opened through it. Advancing half
    // a second between two settles lets delayed work end before a test looks at anything.
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = std::make_shared<RankListContentViewController>();
        open(screen);
        settle();
        advance(0.5);
        settle();
    }
    RankListContentView& content() { return screen->contentView(); }
    // A failing ASSERT_TRUE leaves only this helper, not the test that called it, so the checks
    // after the call still run.
    void tap(kit::View& view)
    {
        ASSERT_TRUE(kit::ViewQuery::tap(view));
        settle();
        advance(0.5);
        settle();
    }
    // The chooser's row that shows `text` (its label takes no touches itself).
    kit::View* chooserRow(const std::string& text)
    {
        auto found = choosers();
        // With no chooser open, or more than one, the result is null. Otherwise the search starts
        // at the view holding the text and climbs to the cell around it, ending in null if there
        // is none.
        kit::View* view = found.size() == 1 ? kit::ViewQuery::findViewWithText(*found.front(), text) : nullptr;
        while (view && !dynamic_cast<kit::TableViewCell*>(view))
            view = view->superview();
        return view;
    }
    std::vector<SingleChooseView*> choosers() { return kit::ViewQuery::findViewsOfClass<SingleChooseView>(*window); }
    std::string title(const std::shared_ptr<kit::Button>& button) { return button->titleForState(kit::ControlStateNormal).value_or(""); }

    std::shared_ptr<RankListContentViewController> screen;
};

TEST_F(RankListContentTest, OpensOnTheWeeksProfessionalListUnderThreeTabs)
{
    EXPECT_EQ(title(content().prefessionalButton()), "周专家榜");
    EXPECT_EQ(title(content().wealthButton()), "财富榜");
    EXPECT_EQ(title(content().loserButton()), "周明灯榜");
    EXPECT_EQ(content().prefessionalButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed("arrow_blow_normal"));
    EXPECT_EQ(content().loserButton()->imageForState(kit::ControlStateSelected), kit::Image::imageNamed("arrow_blow_click"));
    EXPECT_FALSE(content().wealthButton()->imageForState(kit::ControlStateNormal));
    EXPECT_TRUE(content().prefessionalButton()->isSelected());
    EXPECT_EQ(callsTo("paihang/zhuanjia?"), 1u);
    EXPECT_EQ(callsTo("paihang/caifu?"), 0u);
    EXPECT_TRUE(choosers().empty());
}

TEST_F(RankListContentTest, ASecondTapDropsThePeriodsDownAndANewPeriodRetitlesAndReloads)
{
    tap(*content().prefessionalButton());
    ASSERT_EQ(choosers().size(), 1u);
    EXPECT_EQ(choosers().front()->chooseIndex(), 0);
    // Tapping again closes it.
    tap(*content().prefessionalButton());
    EXPECT_TRUE(choosers().empty());

    tap(*content().prefessionalButton());
    ASSERT_EQ(choosers().size(), 1u);
    auto* month = chooserRow("月专家榜");
    ASSERT_TRUE(month);
    tap(*month);
    EXPECT_TRUE(choosers().empty());
    EXPECT_EQ(title(content().prefessionalButton()), "月专家榜");
    EXPECT_EQ(content().prefessionalButton()->titleForState(kit::ControlStateSelected), "月专家榜");
    // The new period adds month=1 and starts again at page 1; a weekly request, like the loser
    // list's below, carries no month.
    EXPECT_EQ(callsTo("paihang/zhuanjia?month=1&page=1&per_page=100"), 1u);

    // The loser list keeps its own period.
    tap(*content().loserButton());
    EXPECT_EQ(title(content().loserButton()), "周明灯榜");
    EXPECT_TRUE(choosers().empty()) << "a first tap only shows the list";
    EXPECT_EQ(callsTo("paihang/mingdeng?page=1&per_page=100"), 1u);
}

TEST_F(RankListContentTest, ThePeriodInForceChangesNothing)
{
    tap(*content().prefessionalButton());
    ASSERT_EQ(choosers().size(), 1u);
    auto* week = chooserRow("周专家榜");
    ASSERT_TRUE(week);
    tap(*week);
    EXPECT_TRUE(choosers().empty());
    // This one request is the load from SetUp, so choosing the current period closes the chooser
    // without asking again.
    EXPECT_EQ(callsTo("paihang/zhuanjia?"), 1u);
}

TEST_F(RankListContentTest, TheWealthTabClosesAChooserAndASecondTapDoesNothing)
{
    tap(*content().prefessionalButton());
    ASSERT_EQ(choosers().size(), 1u);
    tap(*content().wealthButton());
    EXPECT_TRUE(choosers().empty());
    EXPECT_EQ(callsTo("paihang/caifu?"), 1u);
    tap(*content().wealthButton());
    EXPECT_TRUE(choosers().empty());
    EXPECT_EQ(callsTo("paihang/caifu?"), 1u);
    // Back on the professional tab: the list it holds, no new request.
    tap(*content().prefessionalButton());
    EXPECT_EQ(callsTo("paihang/zhuanjia?"), 1u);
    EXPECT_TRUE(choosers().empty());
}

TEST_F(RankListContentTest, TheShownListFillsTheAreaUnderTheStrip)
{
    screen->view()->layoutIfNeeded();
    auto tables = kit::ViewQuery::findViewsOfClass<kit::TableView>(*content().bottomView());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(content().bottomView()->frame().y(), 34);
    // The table sits in a holder view, so it is the holder's size that is compared with the area.
    EXPECT_EQ(tables.front()->superview()->frame().width(), content().bottomView()->bounds().width());
    EXPECT_EQ(tables.front()->superview()->frame().height(), content().bottomView()->bounds().height());
}

}
