// The "me" tab's own widgets: the unread badge and the account page's rows.
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"
#include "profile/BadgeView.h"
#include "profile/SubTitleTableViewCell.h"
#include "profile/TextCenterTableViewCell.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

namespace {

class ProfileCellsTest : public testsupport::UITest { };

// The badge takes its size from its background picture, so a 20-point picture puts the centre at
// 10, 10.
TEST_F(ProfileCellsTest, BadgeCentresItsCount)
{
    // Registered before the lookup by name on the next line, which supplies the picture the badge
    // is built from.
    kit::ImageCatalog::shared().registerImage("badge_bg", { 20, 20 });
    BadgeView badge(kit::Image::imageNamed("badge_bg"));
    badge.countLabel().setText("99");
    badge.layoutIfNeeded();
    EXPECT_EQ(badge.frame().size, (kit::Size { 20, 20 }));
    // The count at its fitting size, centred on the badge.
    const auto count = badge.countLabel().frame();
    EXPECT_EQ(count.size, badge.countLabel().sizeThatFits({ 0, 0 }));
    EXPECT_DOUBLE_EQ(count.midX(), 10);
    EXPECT_DOUBLE_EQ(count.midY(), 10);
    EXPECT_EQ(badge.countLabel().textColor(), kit::Color::whiteColor());
}

// At 10 points the letters measure 5 points each, so 40 give 200 and 30 give 150. The title starts
// 10 points from the left and ends at 210; the detail ends 10 points from the right and starts at
// 320 - 10 - 150 = 160, an overlap of 50. Both are centred in the height: (44 - 12.5) / 2 = 15.75.
TEST_F(ProfileCellsTest, TheValueRowSizesEachLabelToItsWholeText)
{
    auto cell = placeCell<SubTitleTableViewCell>({ 320, 44 }, kit::TableViewCellStyle::Value1);
    cell->textLabel()->setText(std::string(40, 'a'));
    cell->detailTextLabel()->setText(std::string(30, 'b'));
    cell->textLabel()->setFont(kit::Font::systemFontOfSize(10));
    cell->detailTextLabel()->setFont(kit::Font::systemFontOfSize(10));
    cell->layoutIfNeeded();
    // 200 and 150 points wide on a 320-point row: they overlap rather than shorten.
    EXPECT_EQ(cell->textLabel()->frame(), (kit::Rect { 10, 15.75, 200, 12.5 }));
    EXPECT_EQ(cell->detailTextLabel()->frame(), (kit::Rect { 160, 15.75, 150, 12.5 }));
}

TEST_F(ProfileCellsTest, TheCentredRowAlwaysUsesItsOwnFontAndColour)
{
    // The font and colour set below are deliberately different from the row's own. They are set
    // before the layout pass, and the row's values must be back after it, so styling this label
    // from outside has no lasting effect.
    auto cell = placeCell<TextCenterTableViewCell>({ 320, 44 });
    cell->textLabel()->setText("退出登录");
    cell->textLabel()->setFont(kit::Font::boldSystemFontOfSize(20));
    cell->textLabel()->setTextColor(kit::Color::redColor());
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->font(), kit::Font::systemFontOfSize(13));
    EXPECT_EQ(cell->textLabel()->textColor(), kit::Color::colorWithHexRGB("393B3C"));
    // At its fitting size, centred in the row.
    const auto text = cell->textLabel()->frame();
    // The size is measured with the 13-point font that the row put back, not with the bold
    // 20-point one.
    EXPECT_EQ(text.size, cell->textLabel()->sizeThatFits({ 0, 0 }));
    EXPECT_DOUBLE_EQ(text.midX(), cell->contentView()->bounds().midX());
    EXPECT_DOUBLE_EQ(text.midY(), cell->contentView()->bounds().midY());
}

}
