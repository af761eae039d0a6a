/*
 * Lays out the segmented bar, the bottom bar, the two indicator bars and a navigation bar's top
 * view, and compares frames, colours, selection and delegate calls with fixed numbers. Buttons
 * come from a helper that gives them titles of known width, because the indicators are placed by
 * title width. A test gives a bar its buttons, forces a layout, then selects by tap or by code and
 * reads the result. Recorders stand in as delegates and keep the reported indexes in order, so a
 * repeated call and a missing one both show. Where a selection slides, the test advances the clock
 * before its next selection.
 */
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/ColorfulButton.h"
#include "ui/HLayoutButton.h"
#include "ui/IndicatorToolbar.h"
#include "ui/RoundDotIndicator.h"
#include "ui/RoundDotToolbar.h"
#include "ui/SelectToolBar.h"
#include "ui/Toobar.h"
#include "ui/ToolBarIndicator.h"

#include <optional>
#include <vector>

namespace uitest {
namespace {

// Keeps the reported indexes in call order, so a step can tell one call from a repeated one or
// from silence.
class SelectRecorder : public SelectToolBarDelegate {
public:
    void selectToolBarSelectedButtonDidChanged(int64_t index) override { indexes.push_back(index); }
    std::vector<int64_t> indexes;
};

// The index is read from the bar inside the callback, so a recorded value also shows that the bar
// had updated its selection before it told the delegate. A cleared selection is recorded as
// NotFound.
class IndicatorRecorder : public IndicatorToolbarDelegate {
public:
    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& bar) override { indexes.push_back(bar.selectedIndex()); }
    std::vector<uint64_t> indexes;
};

// Buttons titled "AB", "ABCD", ... at 10 points (ASCII 5 points wide).
template<typename T = kit::Button>
std::vector<std::shared_ptr<kit::Button>> makeButtons(size_t count)
{
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (size_t i = 0; i < count; ++i) {
        auto button = std::make_shared<T>();
        // Button i gets 2 * (i + 1) letters, so at 5 points a letter the titles are 10, 20, 30 ...
        // points wide. The expected indicator frames below are derived from these widths.
        button->setTitle(std::string(2 * (i + 1), 'A'), kit::ControlStateNormal);
        button->titleLabel()->setFont(kit::Font::systemFontOfSize(10));
        buttons.push_back(button);
    }
    return buttons;
}

// One flag per button in the given order, so a single comparison covers the whole bar and shows a
// second selected button as well as a missing one.
std::vector<bool> selectedStates(const std::vector<std::shared_ptr<kit::Button>>& buttons)
{
    std::vector<bool> states;
    for (const auto& b : buttons)
        states.push_back(b->isSelected());
    return states;
}

class ToolbarsTest : public testsupport::UITest {
protected:
    // The bar stays in the fixture's window after the caller drops its pointer, so tests that
    // place one bar per case take it out of its superview at the end of the round.
    template<typename T>
    std::shared_ptr<T> place(const kit::Rect& frame)
    {
        auto bar = std::make_shared<T>(frame);
        window->addSubview(bar);
        return bar;
    }
};

TEST_F(ToolbarsTest, TheSegmentedBarSharesItsBoxByScreenWidth)
{
    // The box leaves 5 points on each side of a 320 point screen (320 - 10 = 310) and 7.5 on the
    // wider two (375 - 15 = 360, 414 - 15 = 399). Its height of 28 is centred in the bar's 44,
    // which gives y = 8.
    struct Case {
        kit::Size screen;
        size_t buttons;
        kit::Rect box;
        std::vector<double> separators;
    };
    // A separator is 1 point wide and centred on the border between two segments, so it starts
    // half a point before it: 310 / 3 = 103.33 gives x = 102.83. With a box of 360 the borders are
    // at 120 and 240, hence 119.5 and 239.5.
    double third = 310.0 / 3;
    for (const auto& c : std::vector<Case> {
             { { 320, 568 }, 3, { 5, 8, 310, 28 }, { third - 0.5, 2 * third - 0.5 } },
             { { 375, 667 }, 3, { 7.5, 8, 360, 28 }, { 119.5, 239.5 } },
             { { 414, 736 }, 1, { 7.5, 8, 399, 28 }, {} },
             { { 320, 568 }, 0, { 5, 8, 310, 28 }, {} },
         }) {
        SCOPED_TRACE(kit::toString(c.screen) + " " + std::to_string(c.buttons));
        useScreen(c.screen);
        auto bar = place<SelectToolBar>({ 0, 0, c.screen.width, 44 });
        auto buttons = makeButtons(c.buttons);
        bar->setButtons(buttons);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->contentView().frame(), c.box);
        EXPECT_EQ(bar->contentView().layer().borderWidth(), 0.75);
        // Without buttons the division would be by zero; the segment is not used then, because the
        // loop below has nothing to visit.
        double segment = c.buttons ? c.box.width() / static_cast<double>(c.buttons) : 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->frame(), (kit::Rect { static_cast<double>(i) * segment, 0, segment, 28 }));
        // There is one separator fewer than buttons, and none for one button or for no button. The
        // count is asserted because the loop below indexes the views by it.
        ASSERT_EQ(bar->vLineViews().size(), c.separators.size());
        for (size_t i = 0; i < c.separators.size(); ++i) {
            // Thirds of 310 have no exact double, so the position is compared within a tolerance.
            EXPECT_NEAR(bar->vLineViews()[i]->frame().x(), c.separators[i], 1e-9);
            EXPECT_EQ(bar->vLineViews()[i]->frame().width(), 1);
            EXPECT_EQ(bar->vLineViews()[i]->frame().height(), 28);
        }
        bar->removeFromSuperview();
    }
}

TEST_F(ToolbarsTest, TitledButtonsShowTheirTitleInTheBarColourAndTurnToTheSelectedColourOnIt)
{
    // An empty optional makes the test skip the setter or leave out the argument, so the bar's own
    // defaults are exercised and not an equal colour passed in.
    struct Case {
        const char* what;
        std::optional<kit::Color> selectColor; // none: the bar's own green
        std::optional<kit::Color> selectedTitle; // none: the default, white
    };
    const auto darkGreen = kit::Color::colorWithHexRGB("098E67");
    for (const auto& c : std::vector<Case> {
             { "on a page", std::nullopt, std::nullopt },
             { "in the navigation bar", kit::Color::whiteColor(), darkGreen },
         }) {
        SCOPED_TRACE(c.what);
        auto bar = place<SelectToolBar>({ 0, 0, 320, 44 });
        // The colour is set before the titles create the buttons. Set afterwards it would reach
        // the border only, as the test of the indexes below shows for the separators.
        if (c.selectColor)
            bar->setSelectColor(*c.selectColor);
        if (c.selectedTitle)
            bar->setButtonTitles({ "AB", "CD" }, 13, *c.selectedTitle);
        else
            bar->setButtonTitles({ "AB", "CD" }, 13);
        ASSERT_EQ(bar->buttons().size(), 2u);
        EXPECT_EQ(bar->vLineViews().size(), 1u);
        // Read back from the bar, so the same expectations serve the default colour and the one
        // set by the case.
        const auto frame = bar->selectColor();
        const auto selectedTitle = c.selectedTitle.value_or(kit::Color::whiteColor());
        bar->setSelectedIndex(1);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The cast gives null for another kind of button, and the assertion stops the test
            // before the pointer is used.
            auto button = std::dynamic_pointer_cast<ColorfulButton>(bar->buttons()[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->titleForState(kit::ControlStateNormal), i == 0 ? "AB" : "CD");
            EXPECT_EQ(button->titleLabel()->font().pointSize(), 13);
            EXPECT_EQ(button->titleColorForState(kit::ControlStateNormal), frame);
            EXPECT_EQ(button->titleColorForState(kit::ControlStateSelected), selectedTitle);
            // What shows now: the selected one on the bar's colour, the other in it on clear.
            EXPECT_EQ(button->titleLabel()->textColor(), i == 1 ? selectedTitle : frame);
            EXPECT_EQ(button->backgroundColor(), i == 1 ? std::optional(frame) : std::optional(kit::Color::clearColor()));
        }
        bar->removeFromSuperview();
    }
}

TEST_F(ToolbarsTest, TheSegmentedBarTellsOnlyIndexesOfItsButtons)
{
    auto bar = place<SelectToolBar>({ 0, 0, 320, 44 });
    auto buttons = makeButtons<ColorfulButton>(3);
    bar->setButtons(buttons);
    // Without a delegate a selection is silent.
    bar->setSelectedIndex(0);
    auto recorder = std::make_shared<SelectRecorder>();
    bar->setDelegate(recorder);

    // This button is never given to the bar. Selecting it is expected to clear the selection
    // without a word to the delegate, just like selecting null.
    auto foreign = std::make_shared<kit::Button>();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int64_t> told;
        uint64_t selected;
    };
    // The steps share one bar, so each starts from the selection the previous one left: "index
    // past the end" expects 2 because "code 2" ran before it. Tapping the selected button again is
    // reported again. The last step shows that a bar with a cleared selection can be used as
    // before.
    for (const auto& step : std::vector<Step> {
             { "tap 1", [&] { kit::ViewQuery::tap(*buttons[1]); }, { 1 }, 1 },
             { "tap 1 again", [&] { kit::ViewQuery::tap(*buttons[1]); }, { 1 }, 1 },
             { "code 2", [&] { bar->setSelectedIndex(2); }, { 2 }, 2 },
             { "index past the end", [&] { bar->setSelectedIndex(3); }, {}, 2 },
             { "foreign button", [&] { bar->setSelectedButton(foreign); }, {}, SelectToolBar::NotFound },
             { "none", [&] { bar->setSelectedButton(nullptr); }, {}, SelectToolBar::NotFound },
             { "button by code", [&] { bar->setSelectedButton(buttons[0]); }, { 0 }, 0 },
         }) {
        SCOPED_TRACE(step.what);
        recorder->indexes.clear();
        step.act();
        EXPECT_EQ(recorder->indexes, step.told);
        EXPECT_EQ(bar->selectedIndex(), step.selected);
        // When NotFound is expected no position matches it, so the loop then demands that all
        // three buttons are unselected.
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->isSelected(), i == step.selected);
    }

    // Replaced buttons lose the bar's action; the colour set later changes the border only.
    bar->setSelectColor(kit::Color::colorWithHexRGB("FF0000"));
    EXPECT_EQ(bar->contentView().layer().borderColor(), kit::Color::colorWithHexRGB("FF0000"));
    // The separator made together with the buttons still has the colour from before the change;
    // the one made by the next setButtons takes the new colour.
    EXPECT_EQ(bar->vLineViews()[0]->backgroundColor(), kit::Color::colorWithHexRGB("10AF80"));
    auto old = buttons[1];
    bar->setButtons(makeButtons(2));
    // Cleared after the buttons were replaced, so whatever is recorded from here on can come only
    // from the old button's event.
    recorder->indexes.clear();
    old->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_TRUE(recorder->indexes.empty());
    EXPECT_EQ(bar->vLineViews()[0]->backgroundColor(), kit::Color::colorWithHexRGB("FF0000"));
}

TEST_F(ToolbarsTest, TheBottomBarSharesItsWidthEqually)
{
    auto bar = place<Toobar>({ 0, 519, 320, 49 });
    bar->layoutIfNeeded();
    // With no buttons yet the hairline is the only subview.
    EXPECT_EQ(bar->subviews().size(), 1u);
    EXPECT_EQ(bar->lineView().frame(), (kit::Rect { 0, 0, 320, 0.5 }));
    auto buttons = makeButtons(5);
    bar->setButtons(buttons);
    bar->layoutIfNeeded();
    // Five buttons share the 320 points: 320 / 5 = 64 each, over the full height of 49.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[i]->frame(), (kit::Rect { 64.0 * static_cast<double>(i), 0, 64, 49 }));
    // Adding the buttons must leave the hairline first among the subviews, so that they come after
    // it in the drawing order.
    EXPECT_EQ(bar->subviews().front().get(), &bar->lineView());
    EXPECT_EQ(bar->backgroundColor(), kit::Color::colorWithHexRGB("166C50"));
}

TEST_F(ToolbarsTest, TheIndicatorFollowsTheSelectionAnimatedOnlyAfterAFirstSelection)
{
    kit::ImageCatalog::shared().registerImage("arrow10", { 10, 6 });
    auto bar = place<IndicatorToolbar>({ 0, 0, 320, 40 });
    auto indicator = std::make_shared<ToolBarIndicator>();
    bar->setIndicator(indicator);
    auto buttons = makeButtons(3);
    auto arrowed = std::make_shared<HLayoutButton>();
    arrowed->setTitle(std::string(12, 'A'), kit::ControlStateNormal); // 60 points
    arrowed->titleLabel()->setFont(kit::Font::systemFontOfSize(10));
    arrowed->setImage(kit::Image::imageNamed("arrow10"), kit::ControlStateNormal);
    buttons.push_back(arrowed);
    bar->setButtons(buttons);
    auto recorder = std::make_shared<IndicatorRecorder>();
    bar->setDelegate(recorder);
    bar->layoutIfNeeded();
    // Layout alone does not place the indicator: without a selection it keeps the zero frame.
    EXPECT_EQ(indicator->frame(), kit::Rect {});
    EXPECT_EQ(bar->subviews().front().get(), indicator.get());

    // A tap while nothing is selected moves the indicator at once; buttons are 80 wide.
    kit::ViewQuery::tap(*buttons[1]);
    // Button 1 covers 80 to 160, so its centre is 120. Its title of 4 letters is 20 points wide,
    // and 120 - 20 / 2 = 110.
    EXPECT_EQ(indicator->frame(), (kit::Rect { 110, 0, 20, 40 }));
    EXPECT_FALSE(indicator->layer().animationForKey("position"));
    // Later selections, by tap or code, slide it in 0.25 s.
    bar->setSelectedIndex(3);
    // Button 3 covers 240 to 320 with its centre at 280. The indicator spans title and image, 60 +
    // 10 points and 5 more, so it is 75 wide and starts at 280 - 37.5 = 242.5.
    EXPECT_EQ(indicator->frame(), (kit::Rect { 242.5, 0, 75, 40 }));
    ASSERT_TRUE(indicator->layer().animationForKey("position"));
    EXPECT_EQ(indicator->layer().animationForKey("position")->duration, 0.25);
    // Lets the slide run out, so the next steps start from an indicator at rest.
    advance(0.25);
    // There are four buttons, so 7 is out of range. It must change nothing, and it is missing from
    // the recorded indexes below.
    bar->setSelectedIndex(7);
    // Clearing: nothing selected, the zero frame at once, the delegate still told.
    bar->setSelectedButton(nullptr);
    EXPECT_EQ(indicator->frame(), kit::Rect {});
    EXPECT_EQ(selectedStates(buttons), (std::vector<bool> { false, false, false, false }));
    EXPECT_EQ(recorder->indexes, (std::vector<uint64_t> { 1, 3, IndicatorToolbar::NotFound }));

    // The line indicator draws 1 point above its bottom edge in its colour.
    indicator->setFrame({ 0, 0, 40, 30 });
    // The path is read after a layout with the new frame: a height of 30 puts the line at y = 30 -
    // 1 = 29, running from x = 0 to the width of 40.
    indicator->layoutIfNeeded();
    const auto& elements = indicator->indicatorLayer().path().elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].point, (kit::Point { 0, 29 }));
    EXPECT_EQ(elements[1].point, (kit::Point { 40, 29 }));
    EXPECT_EQ(indicator->indicatorLayer().strokeColor(), kit::Color::colorWithHexRGB("F3E646"));
    EXPECT_EQ(indicator->indicatorLayer().lineWidth(), 1);
}

TEST_F(ToolbarsTest, TheDayBarGivesTheFirstButton80PointsAndAPill)
{
    struct Case {
        size_t buttons;
        std::vector<kit::Rect> frames;
    };
    // The first button has a fixed width of 80 and the others share the remaining 240: four get 60
    // each, one gets all of it. A single button stays at 80 and is not stretched over the bar.
    for (const auto& c : std::vector<Case> {
             { 5, { { 0, 0, 80, 40 }, { 80, 0, 60, 40 }, { 140, 0, 60, 40 }, { 200, 0, 60, 40 }, { 260, 0, 60, 40 } } },
             { 2, { { 0, 0, 80, 40 }, { 80, 0, 240, 40 } } },
             { 1, { { 0, 0, 80, 40 } } },
         }) {
        auto bar = place<RoundDotToolbar>({ 0, 0, 320, 40 });
        auto dot = std::make_shared<RoundDotIndicator>();
        bar->setIndicator(dot);
        auto buttons = makeButtons(c.buttons);
        bar->setButtons(buttons);
        bar->layoutIfNeeded();
        for (size_t i = 0; i < c.buttons; ++i)
            EXPECT_EQ(buttons[i]->frame(), c.frames[i]) << c.buttons << " " << i;
        EXPECT_EQ(dot->roundDot().frame(), kit::Rect {});
        bar->removeFromSuperview();
    }

    auto bar = place<RoundDotToolbar>({ 0, 0, 320, 40 });
    auto dot = std::make_shared<RoundDotIndicator>();
    bar->setIndicator(dot);
    auto buttons = makeButtons(5);
    bar->setButtons(buttons);
    bar->layoutIfNeeded();
    bar->setSelectedIndex(0); // title "AA": 10 points
    EXPECT_TRUE(dot->isFirst());
    // The first button's centre is at 40, and a title of 10 points starts at 40 - 5 = 35.
    EXPECT_EQ(dot->frame(), (kit::Rect { 35, 0, 10, 40 }));
    // In the first position the dot is a pill that reaches 6 points past the title on both sides:
    // x = -6 and width 10 + 12 = 22. Its height of 20 is centred in 40, and a radius of half the
    // height rounds the ends.
    EXPECT_EQ(dot->roundDot().frame(), (kit::Rect { -6, 10, 22, 20 }));
    EXPECT_EQ(dot->roundDot().layer().cornerRadius(), 10);
    advance(0.25);
    bar->setSelectedIndex(2); // "AAAAAA": 30 points
    EXPECT_FALSE(dot->isFirst());
    // Button 2 covers 140 to 200, so its centre is 170 and the title of 30 points starts at 155.
    EXPECT_EQ(dot->frame(), (kit::Rect { 155, 0, 30, 40 }));
    // Elsewhere the dot is a circle of 25 centred in the indicator: (30 - 25) / 2 = 2.5 and (40 -
    // 25) / 2 = 7.5, with a radius of 12.5.
    EXPECT_EQ(dot->roundDot().frame(), (kit::Rect { 2.5, 7.5, 25, 25 }));
    EXPECT_EQ(dot->roundDot().layer().cornerRadius(), 12.5);
    advance(0.25);
    // Clearing hides the dot at once and keeps isFirst.
    bar->setSelectedButton(nullptr);
    // The round dot is a view inside the indicator, so a layout pass is forced before its frame is
    // read.
    dot->layoutIfNeeded();
    EXPECT_EQ(dot->frame(), kit::Rect {});
    EXPECT_EQ(dot->roundDot().frame(), kit::Rect {});
}

TEST_F(ToolbarsTest, ABarGoesIntoTheNavigationBarsTopView)
{
    auto nav = std::make_shared<BaseNavigationController>(std::make_shared<kit::ViewController>());
    window->setRootViewController(nav);
    runPending();
    kit::View& top = nav->topView();
    EXPECT_EQ(top.tag(), BaseNavigationController::TopViewTag);
    // The static lookup starts from the navigation bar and must find the very same view, hence the
    // comparison of addresses.
    EXPECT_EQ(&top, BaseNavigationController::topView(nav->navigationBar()));
    // The top view leaves 48 points free on both sides: 48 + 224 + 48 = 320.
    EXPECT_EQ(top.frame(), (kit::Rect { 48, 0, 224, 44 }));
    // Bounds and not the frame: the bar's coordinates are relative to the top view, and the
    // frame's x of 48 would shift the bar to the right inside it.
    auto bar = std::make_shared<SelectToolBar>(top.bounds());
    top.addSubview(bar);
    EXPECT_TRUE(bar->isDescendantOfView(&nav->navigationBar()));
}

}
}
