#include "community/UserProfileView.h"
#include "community/RateView.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "tests/support/UITest.h"
#include "ui/ColorAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshScrollView.h"

#include <gtest/gtest.h>

namespace {

class UserProfileViewTest : public testsupport::UITest { };

TEST_F(UserProfileViewTest, TheRatesShareTheWidthAndTheNameStopsBeforeTheButton)
{
    auto page = std::make_shared<UserProfileView>(kit::Rect { 0, 0, 320, 504 });
    page->nameLabel().setText("Fan");
    page->layoutIfNeeded();
    EXPECT_EQ(page->contentView()->frame(), (kit::Rect { 0, 0, 320, 504 }));
    EXPECT_EQ(page->summaryView().frame(), (kit::Rect { 0, 0, 320, 150 }));
    EXPECT_EQ(page->rateContentView().frame(), (kit::Rect { 0, 90, 320, 60 }));
    EXPECT_EQ(page->infoTableView().frame(), (kit::Rect { 0, 150, 320, 354 }));
    EXPECT_EQ(page->photoImageView()->frame(), (kit::Rect { 15, 21, 50, 50 }));
    // Three figures of a third each; the separators half a point before each boundary.
    EXPECT_NEAR(page->monthRateView().frame().x(), 106.667, 0.001);
    EXPECT_NEAR(page->seasonRateView().frame().x(), 213.333, 0.001);
    EXPECT_NEAR(page->weekRateView().frame().width(), 106.667, 0.001);
    // The button's bottom edge at 61, 10 points from the right; a short name keeps its width,
    // centred on the photo (the measurer: 7.5 points a letter at 15 points, 18.75 high).
    const auto button = page->actionButton()->currentImage()->size();
    EXPECT_EQ(page->actionButton()->frame(), (kit::Rect { 310 - button.width, 61 - button.height, button.width, button.height }));
    EXPECT_EQ(page->nameLabel().frame(), (kit::Rect { 80, 46 - 18.75 / 2, 22.5, 18.75 }));

    page->nameLabel().setText(std::string(60, 'W'));
    page->setNeedsLayout();
    page->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(page->nameLabel().frame().maxX(), page->actionButton()->frame().x()) << "a long name is narrowed to the space";
}

TEST_F(UserProfileViewTest, ARateShowsWithItsSignColourOrAsEmpty)
{
    const auto grey = kit::Color::colorWithHexRGB("676A6D");
    struct Case {
        std::optional<std::string> rate;
        std::string text;
        kit::Color colour;
    } cases[] = {
        { "12.5", "12.5%", ColorAdditional::textRedColor() },
        { "-3.2", "-3.2%", ColorAdditional::textGreenColor() },
        { "0", "0%", ColorAdditional::textRedColor() },
        // A zero has no sign, however it is written; a figure that is not zero keeps its own.
        { "-0", "0%", ColorAdditional::textRedColor() },
        { "-0.0", "0.0%", ColorAdditional::textRedColor() },
        { "-00.00", "00.00%", ColorAdditional::textRedColor() },
        { "-0.001", "-0.001%", ColorAdditional::textGreenColor() },
        { "0.004", "0.004%", ColorAdditional::textRedColor() },
        { "-12.5", "-12.5%", ColorAdditional::textGreenColor() },
        { "-", "-%", ColorAdditional::textRedColor() },
        { "abc", "abc%", ColorAdditional::textRedColor() },
        { std::nullopt, kit::localizedString("empty"), grey },
    };
    for (const auto& c : cases) {
        RateView rate({ 0, 0, 106, 60 });
        rate.titleLabel().setText(kit::localizedString("week_return_rate"));
        rate.setReturnRate(c.rate);
        rate.layoutIfNeeded();
        EXPECT_EQ(rate.rateLabel().text(), c.text) << c.text;
        EXPECT_EQ(rate.rateLabel().textColor(), c.colour) << c.text;
        // The figure 2 points right of the centre, the caption 4 points under it, the pair centred.
        const auto figure = rate.rateLabel().frame();
        const auto caption = rate.titleLabel().frame();
        EXPECT_DOUBLE_EQ(figure.midX(), 53 + 2) << c.text;
        EXPECT_DOUBLE_EQ(caption.y(), figure.maxY() + 4) << c.text;
        EXPECT_DOUBLE_EQ(figure.y(), 60 - caption.maxY()) << c.text;
    }
}

}
