/*
 * Checks the shared base of table screens and the section header that goes with paged tables. The
 * screen is put into a navigation controller in the test window and must act as its table's data
 * source and delegate, with separator insets that return to zero on layout. The header is laid out
 * on its own, with a short title and then one that has to wrap.
 */
#include "kit/ui/TableView.h"
#include "tests/support/UITest.h"
#include "ui/BaseNavigationController.h"
#include "ui/BaseTableViewController.h"
#include "ui/ColorAdditional.h"
#include "ui/PageDataTableViewHeaderFooterView.h"

namespace uitest {
namespace {

class TableScreenBasesTest : public testsupport::UITest { };

TEST_F(TableScreenBasesTest, ThePlainTableScreenHasTheGreyLookAndFullWidthSeparators)
{
    auto screen = std::make_shared<BaseTableViewController>(kit::TableViewStyle::Grouped);
    window->setRootViewController(std::make_shared<BaseNavigationController>(screen));
    runPending();
    auto& table = screen->tableView();
    EXPECT_EQ(screen->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(table.style(), kit::TableViewStyle::Grouped);
    // The cast gives the address of the interface part of the screen, which can differ from the
    // screen's own address when a class has several bases.
    EXPECT_EQ(table.dataSource().get(), static_cast<kit::TableViewDataSource*>(screen.get()));
    EXPECT_EQ(table.tableDelegate().get(), static_cast<kit::TableViewDelegate*>(screen.get()));
    EXPECT_FALSE(table.backgroundView());
    EXPECT_EQ(table.backgroundColor(), ColorAdditional::backgroundGrayColor());
    EXPECT_EQ(table.separatorColor(), ColorAdditional::tableViewSeparatorColor());
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);

    // Put back after every layout pass.
    table.setSeparatorInset({ 0, 15, 0, 0 });
    table.setLayoutMargins({ 8, 8, 8, 8 });
    table.setFrame({ 0, 64, 320, 400 });
    // This pass has to undo the 15-point inset and the 8-point margins set just above.
    window->layoutIfNeeded();
    EXPECT_EQ(table.separatorInset(), (kit::EdgeInsets {}));
    EXPECT_EQ(table.layoutMargins(), (kit::EdgeInsets {}));
}

TEST_F(TableScreenBasesTest, TheSectionHeaderWrapsLongTitlesSixteenPointsFromBothSides)
{
    PageDataTableViewHeaderFooterView header;
    // Made without a frame, the header starts as large as the window, so the test gives it a size
    // of its own next.
    EXPECT_EQ(header.frame(), window->bounds());
    header.setFrame({ 0, 0, 320, 60 });
    auto& label = *header.leagueNameLabel();
    EXPECT_EQ(label.font(), kit::Font::systemFontOfSize(13));
    EXPECT_EQ(label.textColor(), ColorAdditional::textBlackColor());
    EXPECT_EQ(label.superview(), &header);

    label.setText("岚超");
    header.layoutIfNeeded();
    // Two characters of 13 points make 26, and one 16.25-point line is centred at (60 - 16.25) / 2
    // = 21.875.
    EXPECT_EQ(label.frame(), (kit::Rect { 16, 21.875, 26, 16.25 }));

    // 30 CJK characters of 13 points need 390 points: two lines within 288.
    std::string title;
    for (int i = 0; i < 30; ++i)
        title += "赛";
    label.setText(title);
    header.setNeedsLayout();
    header.layoutIfNeeded();
    EXPECT_EQ(label.frame().x(), 16);
    // 304 is 320 - 16, the right margin.
    EXPECT_LE(label.frame().maxX(), 304);
    // Two lines of 16.25: 22 characters (286 points) fit in the first, and the other 8 go to the
    // second.
    EXPECT_EQ(label.frame().height(), 32.5);
    EXPECT_EQ(label.frame().y(), (60 - 32.5) / 2);
}

}
}
