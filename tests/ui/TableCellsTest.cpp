/*
 * Places a switch row and an arrow row at several sizes and compares their frames with numbers
 * worked out from the row's size. The switch row is also tapped with and without a delegate, to
 * show which changes of the switch are reported.
 */
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/CustomTableViewCell.h"
#include "ui/SettingSwitchTableViewCell.h"

#include <vector>

namespace uitest {
namespace {

class SwitchRecorder : public SettingSwitchTableViewCelllDelegate {
public:
    // Reads the switch during the callback, so the list holds the state after the tap.
    void settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell& cell) override { values.push_back(cell.switchButton().isOn()); }
    std::vector<bool> values;
};

class TableCellsTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The arrow row's icon cases look this image up by name, and their expected frames rest on
        // its 20-point size.
        kit::ImageCatalog::shared().registerImage("icon20", { 20, 20 });
    }
};

TEST_F(TableCellsTest, TheSwitchRowTellsOnlyOfTaps)
{
    struct Case {
        kit::Size size;
        kit::Point switchOrigin;
    };
    // The switch starts 60 points from the right edge (320 - 60 = 260, 375 - 60 = 315). Its y of 7
    // in a 44-point row and 15 in a 60-point row both centre a height of 30.
    for (const auto& c : std::vector<Case> { { { 320, 44 }, { 260, 7 } }, { { 375, 60 }, { 315, 15 } } }) {
        SCOPED_TRACE(kit::toString(c.size));
        useScreen(c.size.width == 320 ? kit::Size { 320, 568 } : kit::Size { 375, 667 });
        auto cell = placeCell<SettingSwitchTableViewCell>(c.size);
        cell->textLabel()->setText("进球声音");
        cell->layoutIfNeeded();
        // The platform's switch keeps its own size from the given origin.
        EXPECT_EQ(cell->switchButton().frame().origin, c.switchOrigin);
        EXPECT_EQ(cell->textLabel()->frame().x(), 15);
        // The title is as wide as its text needs, not stretched towards the switch.
        EXPECT_EQ(cell->textLabel()->frame().width(), cell->textLabel()->sizeThatFits({}).width);
        cell->setLeftMargin(20);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->frame().x(), 20);

        kit::ViewQuery::tap(cell->switchButton()); // no delegate: nothing told, no harm
        auto recorder = std::make_shared<SwitchRecorder>();
        cell->setDelegate(recorder);
        EXPECT_TRUE(kit::ViewQuery::tap(cell->switchButton()));
        // The first tap, without a delegate, turned it on; this one turned it off.
        cell->switchButton().setOn(true);
        // One entry in all: neither the tap before the delegate was set nor setOn(true) added
        // another.
        EXPECT_EQ(recorder->values, std::vector<bool> { false });
        cell->removeFromSuperview();
    }
}

TEST_F(TableCellsTest, TheArrowRowPlacesIconTitleAndArrow)
{
    struct Case {
        kit::Size size;
        bool icon;
        double titleX;
    };
    // With an icon the title starts at 8 + 20 + 5 = 33: the icon's left edge, its width and a gap.
    // Without one it starts at 13.
    for (const auto& c : std::vector<Case> {
             { { 320, 44 }, false, 13 },
             { { 320, 44 }, true, 33 },
             { { 375, 50 }, true, 33 },
         }) {
        SCOPED_TRACE(testing::Message() << kit::toString(c.size) << c.icon);
        auto cell = placeCell<CustomTableViewCell>(c.size);
        cell->textLabel()->setText("我的收藏");
        if (c.icon)
            cell->imageView()->setImage(kit::Image::imageNamed("icon20"));
        cell->layoutIfNeeded();
        kit::Size text = cell->textLabel()->sizeThatFits({});
        EXPECT_EQ(cell->textLabel()->frame(), (kit::Rect { c.titleX, (c.size.height - text.height) / 2, text.width, text.height }));
        if (c.icon) {
            EXPECT_EQ(cell->imageView()->frame(), (kit::Rect { 8, (c.size.height - 20) / 2, 20, 20 }));
        }
        // The 7-point arrow ends 10 points before the right edge: at 320 it runs from 303 to 310,
        // and in a 44-point row its y is (44 - 12) / 2 = 16.
        EXPECT_EQ(cell->arrowImageView().frame(), (kit::Rect { c.size.width - 17, (c.size.height - 12) / 2, 7, 12 }));
        cell->removeFromSuperview();
    }
}

}
}
