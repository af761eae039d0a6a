/*
 * Checks the laid-out frames of the profile tab's head view and of its guest row. Each case builds
 * a fresh view of a fixed size, fills in its texts, forces a layout and compares the frames with
 * values worked out from the text and icon sizes. The head view's layout also depends on the
 * shared session, which is set before the view is built.
 */
#include "profile/MyProfileView.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "profile/GuestBandTipsTableViewCell.h"
#include "service/NetworkManager.h"
#include "tests/support/ScreenTest.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"

#include <gtest/gtest.h>

namespace {

class MyProfileViewTest : public testsupport::ScreenTest { };

TEST_F(MyProfileViewTest, TheNameAndCoinRowCentreOnThePhotoOnlyWithASession)
{
    // The measurer: 15-point bold name 18.75 high; the coin icon's own size.
    const auto coin = kit::Image::imageNamed("coin_icon")->size();
    struct Case {
        const char* name;
        bool session;
        double nameTop;
    } cases[] = {
        { "logged out", false, 46 - 18.75 / 2 },
        { "logged in", true, 46 - (18.75 + 3 + coin.height) / 2 },
    };
    for (const auto& c : cases) {
        NetworkManager::manager().setSession(c.session ? makeSession("1001") : nullptr);
        auto head = std::make_shared<MyProfileView>(kit::Rect { 0, 0, 320, 504 });
        head->nameLabel().setText("fan1001");
        head->coinLabel().setText("金币：100");
        head->layoutIfNeeded();
        const auto name = head->nameLabel().frame();
        EXPECT_DOUBLE_EQ(name.y(), c.nameTop) << c.name;
        EXPECT_EQ(head->coinImageView()->frame(), (kit::Rect { name.x(), name.maxY() + 3, coin.width, coin.height })) << c.name;
        const auto balance = head->coinLabel().frame();
        EXPECT_DOUBLE_EQ(balance.x(), head->coinImageView()->frame().maxX() + 5) << c.name;
        EXPECT_DOUBLE_EQ(balance.midY(), head->coinImageView()->frame().midY()) << c.name;
        // The login button takes the check-in button's place, whatever the check-in image's state.
        EXPECT_EQ(head->loginButton()->frame(), head->actionButton()->frame()) << c.name;
        head->actionButton()->setSelected(true);
        // Asked for by hand, so that the second layout pass runs even if selecting the button does
        // not request one.
        head->setNeedsLayout();
        head->layoutIfNeeded();
        EXPECT_EQ(head->loginButton()->frame(), head->actionButton()->frame()) << c.name;
        EXPECT_EQ(head->actionButton()->currentImage(), kit::Image::imageNamed("qiandao_click")) << c.name;
        // The table fills what is left under the top 150 points: 504 - 150 = 354.
        EXPECT_EQ(head->infoTableView().frame(), (kit::Rect { 0, 150, 320, 354 })) << c.name;
    }
    // A balance without text: a zero size 5 points after the icon.
    auto head = std::make_shared<MyProfileView>(kit::Rect { 0, 0, 320, 504 });
    head->layoutIfNeeded();
    EXPECT_EQ(head->coinLabel().frame().size, (kit::Size {}));
    EXPECT_DOUBLE_EQ(head->coinLabel().frame().x(), head->coinImageView()->frame().maxX() + 5);
    EXPECT_EQ(head->loginButton()->titleForState(kit::ControlStateNormal), kit::localizedString("login"));
}

// The spare height is split evenly: (44 - 16.25 - 15) / 3 = 4.25. The title starts at 4.25 and
// ends at 20.5, the detail starts at 24.75 and ends at 39.75, which leaves 4.25 below.
TEST_F(MyProfileViewTest, TheGuestRowSpreadsItsTextsInThreeGapsAndCentresItsButton)
{
    struct Case {
        double margin;
        std::string title;
        std::string detail;
    } cases[] = { { 15, "Bind", "Later" }, { 10, std::string(80, 'T'), "x" } };
    for (const auto& c : cases) {
        auto row = std::make_shared<GuestBandTipsTableViewCell>(kit::TableViewCellStyle::Subtitle, "guest");
        row->setFrame({ 0, 0, 320, 44 });
        // The setter is skipped for the default margin, so that case measures the value a new row
        // starts with.
        if (c.margin != GuestBandTipsTableViewCell::DefaultLeftMargin)
            row->setLeftMargin(c.margin);
        row->textLabel()->setText(c.title);
        row->detailTextLabel()->setText(c.detail);
        row->layoutIfNeeded();
        // Title 13 bold: 16.25 high; detail 12: 15 high; gaps of (44 - 31.25) / 3.
        const double gap = (44 - 16.25 - 15) / 3;
        EXPECT_EQ(row->textLabel()->frame().origin, (kit::Point { c.margin, gap }));
        EXPECT_DOUBLE_EQ(row->detailTextLabel()->frame().y(), gap + 16.25 + gap);
        EXPECT_DOUBLE_EQ(row->detailTextLabel()->frame().x(), c.margin);
        // 10 points from the right edge (320 - 60 - 10 = 250) and centred in the height ((44 - 30)
        // / 2 = 7), even beside the 80-letter title.
        EXPECT_EQ(row->bandButton()->frame(), (kit::Rect { 250, 7, 60, 30 }));
        EXPECT_EQ(row->textLabel()->frame().width(), row->textLabel()->sizeThatFits({}).width) << "a long title keeps its width";
    }
}

}
