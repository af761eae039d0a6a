/*
 * Checks the app's button classes by the frames, colours and touch areas they end up with, and
 * then the letter strip built from such buttons. Layout tests set a title and an image, call
 * `layoutIfNeeded` and compare exact frames, which rest on the fixed text sizes of the test
 * measurer. The colour test moves one button through its states, so each check there depends on
 * the calls before it. The strip test goes through the window with taps and a drag, and records
 * what the delegate hears.
 */
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/ColorAdditional.h"
#include "ui/ColorfulButton.h"
#include "ui/CustomSelectButton.h"
#include "ui/HLayoutButton.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/NavigationBarButton.h"
#include "ui/SelectinitialView.h"
#include "ui/VerticalButton.h"

namespace uitest {
namespace {

// The expected frames also rest on the text width: a Chinese character is as wide as the font
// size, so two of them at 16 points measure 32 × 20.
class ButtonsTest : public testsupport::UITest {
protected:
    // The title height is 1.25 × the font size with the test measurer.
    static void titled(kit::Button& button, const std::string& title, double fontSize)
    {
        button.setTitle(title, kit::ControlStateNormal);
        button.titleLabel()->setFont(kit::Font::systemFontOfSize(fontSize));
    }
};

// A state without an entry of its own falls back to the normal state's entry. Only the background
// has one here; the border colour has none, so its fallback ends in no colour at all.
TEST_F(ButtonsTest, ColorfulButtonColoursFollowTheExactStateThenNormal)
{
    const kit::Color green = ColorAdditional::textGreenColor();
    const kit::Color red = ColorAdditional::textRedColor();
    ColorfulButton button;
    button.setBackgroundColor(kit::Color::clearColor(), kit::ControlStateNormal);
    button.setBackgroundColor(green, kit::ControlStateSelected);
    button.setBorderColor(red, kit::ControlStateSelected);
    EXPECT_EQ(button.backgroundColor(), kit::Color::clearColor());

    button.setSelected(true);
    EXPECT_EQ(button.backgroundColor(), green);
    EXPECT_EQ(button.layer().borderColor(), red);
    // Held down while selected: state 5 has no entry, so the normal colour, and no border colour.
    button.setHighlighted(true);
    // The state is a set of bits: highlighted (1) and selected (4) together give 5, which matches
    // neither single entry.
    EXPECT_EQ(button.state(), 5u);
    EXPECT_EQ(button.backgroundColor(), kit::Color::clearColor());
    EXPECT_EQ(button.layer().borderColor(), std::nullopt);
    button.setHighlighted(false);
    EXPECT_EQ(button.backgroundColor(), green);

    // A colour for the current state applies at once; for another it only waits.
    button.setBackgroundColor(red, kit::ControlStateSelected);
    EXPECT_EQ(button.backgroundColor(), red);
    button.setBackgroundColor(green, kit::ControlStateDisabled);
    EXPECT_EQ(button.backgroundColor(), red);
    EXPECT_EQ(button.backgroundColorForState(kit::ControlStateHighlighted), kit::Color::clearColor());

    // The plain setter is the normal state's colour; none clears it.
    button.setBackgroundColor(std::optional<kit::Color>(green));
    // The selected entry is still red here, so the button has to be asked for the normal state's
    // colour by name.
    EXPECT_EQ(button.backgroundColorForState(kit::ControlStateNormal), green);
    button.setBackgroundColor(std::optional<kit::Color>());
    // Back in the normal state, whose entry was just cleared, so nothing is left to fall back on.
    button.setSelected(false);
    EXPECT_EQ(button.backgroundColor(), std::nullopt);
}

// Both parts are centred across the 64 points: (64 - 24) / 2 = 20 and (64 - 32) / 2 = 16. The
// title starts 3 points under the image, at 8 + 24 + 3 = 35, and so ends at 55, past the button's
// height of 50.
TEST_F(ButtonsTest, VerticalButtonPutsItsImageAboveItsTitle)
{
    kit::ImageCatalog::shared().registerImage("tab_icon", { 24, 24 });
    VerticalButton button(kit::Rect { 0, 0, 64, 50 });
    button.setImage(kit::Image::imageNamed("tab_icon"), kit::ControlStateNormal);
    titled(button, "比分", 16);
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame(), (kit::Rect { 20, 8, 24, 24 }));
    EXPECT_EQ(button.titleLabel()->frame(), (kit::Rect { 16, 35, 32, 20 }));
}

// Title, gap and image are centred as one block: 60 + 5 + 10 = 75, which leaves 12.5 on each side
// of 100. The image then starts at 12.5 + 60 + 5 = 77.5.
TEST_F(ButtonsTest, HLayoutButtonPutsItsImageFivePointsAfterItsTitle)
{
    kit::ImageCatalog::shared().registerImage("arrow_down", { 10, 10 });
    HLayoutButton button(kit::Rect { 0, 0, 100, 40 });
    titled(button, "周排行榜", 15);
    button.setImage(kit::Image::imageNamed("arrow_down"), kit::ControlStateNormal);
    button.layoutIfNeeded();
    EXPECT_EQ(button.titleLabel()->frame().x(), 12.5);
    EXPECT_EQ(button.titleLabel()->frame().width(), 60);
    EXPECT_EQ(button.imageView()->frame(), (kit::Rect { 77.5, 15, 10, 10 }));
}

// The inset depends on the width and not the height of the screen: both 320-point screens give 5,
// the wider ones 10. The title is centred vertically, (30 - 15) / 2 = 7.5.
TEST_F(ButtonsTest, CustomSelectButtonInsetsItsTitleByTheScreen)
{
    struct Case {
        kit::Size screen;
        double x;
    };
    for (const auto& c : std::vector<Case> { { { 320, 480 }, 5 }, { { 320, 568 }, 5 }, { { 375, 667 }, 10 }, { { 414, 736 }, 10 } }) {
        useScreen(c.screen);
        CustomSelectButton button(kit::Rect { 0, 0, 100, 30 });
        titled(button, "岚超", 12);
        button.layoutIfNeeded();
        EXPECT_EQ(button.titleLabel()->frame(), (kit::Rect { c.x, 7.5, 24, 15 })) << kit::toString(c.screen);
    }
}

// The minimum is 44 points for LargeClickZoneButton and 30 for NavigationBarButton, taken per
// axis. The 20-point button reaches from -12 to 32; the wide one keeps its 50 points across and
// grows only in height, from -7 to 37; the back button reaches from -10.5 to 19.5 across. The near
// edge belongs to the area and the far edge does not, so 31.9 is inside and 32 outside.
TEST_F(ButtonsTest, TouchAreasGrowToTheirMinimumAboutTheCentre)
{
    struct Case {
        std::shared_ptr<kit::Button> button;
        kit::Point inside;
        kit::Point outside;
    };
    auto small = std::make_shared<LargeClickZoneButton>(kit::Rect { 0, 0, 20, 20 });
    auto wide = std::make_shared<LargeClickZoneButton>(kit::Rect { 0, 0, 50, 30 });
    auto back = std::make_shared<NavigationBarButton>(kit::Rect { 0, 0, 9, 15 });
    for (const auto& c : std::vector<Case> {
             { small, { -12, -12 }, { -12.5, 0 } },
             { small, { 31.9, 31.9 }, { 32, 10 } },
             { wide, { 0, -7 }, { -0.5, 10 } },
             { wide, { 49.9, 36.9 }, { 25, 37 } },
             { back, { -10.5, -7.5 }, { -11, 0 } },
             { back, { 19.4, 22.4 }, { 4, 22.5 } },
         }) {
        EXPECT_TRUE(c.button->pointInside(c.inside, nullptr)) << kit::toString(c.inside);
        EXPECT_FALSE(c.button->pointInside(c.outside, nullptr)) << kit::toString(c.outside);
        // Only hit testing grows; the frame, and with it the drawn button, stays where it was.
        EXPECT_EQ(c.button->frame().origin, (kit::Point { 0, 0 }));
    }
}

// Side 0 moves the title 3 points to the left and side 1 moves it 3 to the right, with the text
// aligned right. A value other than these two is stored but leaves the layout alone, so side 2
// still shows the frame of side 1.
TEST_F(ButtonsTest, NavigationBarButtonShiftsOutwardByItsSide)
{
    NavigationBarButton button(kit::Rect { 0, 0, 50, 44 });
    titled(button, "发送", 14);
    EXPECT_EQ(button.postion(), 0);
    EXPECT_EQ(button.titleColorForState(kit::ControlStateNormal), ColorAdditional::textYellowColor());
    EXPECT_EQ(button.titleColorForState(kit::ControlStateHighlighted), ColorAdditional::textYellowColor());
    EXPECT_EQ(button.titleColorForState(kit::ControlStateDisabled), ColorAdditional::navigationBarTitleColor());
    EXPECT_EQ(button.titleLabel()->font(), kit::Font::systemFontOfSize(14));
    button.layoutIfNeeded();
    EXPECT_EQ(button.titleLabel()->frame(), (kit::Rect { -3, 2, 50, 44 }));
    EXPECT_EQ(button.imageView()->frame(), (kit::Rect { -3, -1, 50, 46 }));

    button.setPostion(1);
    button.layoutIfNeeded();
    EXPECT_EQ(button.titleLabel()->frame(), (kit::Rect { 3, 2, 50, 44 }));
    EXPECT_EQ(button.titleLabel()->textAlignment(), kit::TextAlignment::Right);
    // Another side keeps the insets it had.
    button.setPostion(2);
    button.layoutIfNeeded();
    EXPECT_EQ(button.postion(), 2);
    EXPECT_EQ(button.titleLabel()->frame(), (kit::Rect { 3, 2, 50, 44 }));
}

// Keeps each reported index in order, repeats included, so a test can tell one report from two of
// the same letter.
class LetterRecorder : public SelectInitialViewDelegate {
public:
    void selectInitialViewSelectedButton(int64_t index) override { indexes.push_back(index); }
    std::vector<int64_t> indexes;
};

// The strip is an icon of 10 points with rows of 15 below it: 26 letters give 10 + 26 × 15 = 400,
// and letter 3 starts at 10 + 3 × 15 = 55.
TEST_F(ButtonsTest, TheInitialLetterStripReportsTheLetterUnderTheFinger)
{
    auto strip = std::make_shared<SelectinitialView>();
    std::vector<std::shared_ptr<kit::Button>> letters;
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto letter = std::make_shared<ColorfulButton>();
        letter->setTitle(std::string(1, c), kit::ControlStateNormal);
        letters.push_back(letter);
    }
    strip->setButtons(letters);
    EXPECT_EQ(strip->getViewHeight(), 400);
    EXPECT_EQ(strip->getViewWidth(), 30);
    // The letters take no touches themselves, so a finger on one of them reaches the strip, which
    // works out the index from its position.
    EXPECT_FALSE(letters[0]->isUserInteractionEnabled());
    strip->setFrame({ 290, 84, strip->getViewWidth(), strip->getViewHeight() });
    window->addSubview(strip);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->iconImageView().frame(), (kit::Rect { 10.5, 0, 9, 10 }));
    EXPECT_EQ(letters[3]->frame(), (kit::Rect { 7.5, 55, 15, 15 }));

    auto recorder = std::make_shared<LetterRecorder>();
    strip->setDelegate(recorder);
    // 7 points down is still on the icon, above the first letter, so nothing is reported. The next
    // tap, at 56, falls in row (56 - 10) / 15, rounded down to 3.
    kit::ViewQuery::tapAt(*window, { 305, 84 + 7 });
    EXPECT_TRUE(recorder->indexes.empty());
    kit::ViewQuery::tapAt(*window, { 305, 84 + 56 });
    EXPECT_EQ(recorder->indexes, (std::vector<int64_t> { 3 }));

    recorder->indexes.clear();
    // The points are in the strip's own coordinates. Less the icon's 10 points, the heights 12,
    // 30, 45 and 61 fall in rows 0, 1, 2 and 3; the repeated 45 is reported twice, so equal
    // letters are not merged.
    kit::ViewQuery::drag(*strip, { { 15, 12 }, { 15, 30 }, { 15, 45 }, { 15, 45 }, { 15, 61 } });
    // The touch-down reports 0; the pan then reports at every move once it has begun.
    EXPECT_EQ(recorder->indexes, (std::vector<int64_t> { 0, 1, 2, 2, 3 }));

    // Replacing the letters removes the old ones.
    strip->setButtons({ letters[0] });
    EXPECT_EQ(letters[1]->superview(), nullptr);
    // One letter is left: 10 + 15 = 25.
    EXPECT_EQ(strip->getViewHeight(), 25);
}

}
}
