/*
 * Checks one button from four sides: values kept per state, the list of targets and actions, touch
 * tracking, and the layout of image and title. Most tests call the button directly, with no window
 * and no real touch, and read the result back through its getters or through a log that the action
 * lambdas fill. Targets are matched by address, action name and event bits together, so the
 * removal tests vary each of the three. Layout is read only after layoutIfNeeded.
 */
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Button;
using kit::Color;
using kit::Rect;

namespace {

class ButtonTest : public testsupport::UITest {
protected:
    // GoogleTest builds a new fixture for each test, so no title, target or state carries over.
    // The expected frames in the layout test are worked out from this 100 × 44 size.
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect { 0, 0, 100, 44 });
};

// A value is looked up by the exact state number; when that number has no entry, the one for the
// normal state is used. A combined state does not fall back to one of its parts.
TEST_F(ButtonTest, ValuesFollowTheStateWithTheNormalOneAsFallback)
{
    Color green = Color::colorWithHexRGB("10AF80");
    Color grey = Color::colorWithHexRGB("9DA4A8");
    button->setTitle("赛况", kit::ControlStateNormal);
    button->setTitleColor(grey, kit::ControlStateNormal);
    button->setTitleColor(green, kit::ControlStateSelected);
    button->setTitleColor(green, kit::ControlStateHighlighted);

    struct Case {
        bool selected, highlighted, enabled;
        unsigned long state;
        Color color;
    };
    // The state is a sum of bits: highlighted 1, disabled 2, selected 4. Selected and highlighted
    // together make 5, which has no colour of its own although 1 and 4 both do, so grey is
    // expected.
    const Case cases[] = {
        { false, false, true, 0, grey },
        { true, false, true, 4, green },
        { false, true, true, 1, green },
        { true, true, true, 5, grey }, // no entry for 5: the normal value
        { false, false, false, 2, grey },
    };
    // All rows run on the same button, so each sets all three flags and nothing is left over from
    // the row before.
    for (const auto& c : cases) {
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->currentTitleColor(), c.color) << c.state;
        EXPECT_EQ(button->titleLabel()->textColor(), c.color) << c.state;
        EXPECT_EQ(button->currentTitle(), "赛况");
    }
    // Removing a value falls back again; a button of the custom type is white without any.
    button->setTitleColor(std::nullopt, kit::ControlStateNormal);
    // The last row left the button disabled, and state 2 has no entry. With the normal entry gone
    // too, the lookup ends empty, although the green entries for selected and highlighted are
    // still there.
    EXPECT_EQ(button->titleColorForState(kit::ControlStateDisabled), std::nullopt);
    EXPECT_EQ(button->currentTitleColor(), Color::whiteColor());
    // This was the only title, so no state has one to fall back to and the label is hidden.
    button->setTitle(std::nullopt, kit::ControlStateNormal);
    EXPECT_TRUE(button->titleLabel()->isHidden());
}

TEST_F(ButtonTest, TargetActionsAreAddedAndRemovedByTargetActionAndEvent)
{
    std::vector<std::string> log;
    // The two ints serve only as addresses that tell one target from the other; their values are
    // not read.
    int ownerA = 0, ownerB = 0;
    button->addTarget(&ownerA, "buttonAction", kit::ControlEventTouchUpInside, [&](kit::Control& sender) {
        EXPECT_EQ(&sender, button.get());
        log.push_back("A.buttonAction");
    });
    button->addTarget(&ownerA, "touchDown", kit::ControlEventTouchDown, [&](kit::Control&) { log.push_back("A.touchDown"); });
    // One registration can cover several events by joining their bits. The removal further down
    // takes away one of these bits and leaves the other.
    button->addTarget(&ownerB, "buttonAction", kit::ControlEventTouchUpInside | kit::ControlEventValueChanged, [&](kit::Control&) { log.push_back("B.buttonAction"); });

    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_EQ(log, (std::vector<std::string> { "A.buttonAction", "B.buttonAction" }));
    // Three registrations but two distinct targets, since ownerA was added twice.
    EXPECT_EQ(button->allTargets().size(), 2u);
    EXPECT_EQ(button->actionsForTarget(&ownerA, kit::ControlEventTouchDown), std::vector<std::string> { "touchDown" });

    log.clear();
    button->removeTarget(&ownerA, std::string("buttonAction"), kit::ControlEventTouchUpInside);
    // Without an action name, every action of this target matches, but only for the events given.
    // ownerB loses ValueChanged and stays registered for TouchUpInside.
    button->removeTarget(&ownerB, std::nullopt, kit::ControlEventValueChanged);
    // Three events are sent at once. TouchDown reaches ownerA, TouchUpInside reaches only ownerB
    // because ownerA's action for it was removed, and ValueChanged finds nobody, so B.buttonAction
    // is logged once.
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside | kit::ControlEventTouchDown | kit::ControlEventValueChanged);
    EXPECT_EQ(log, (std::vector<std::string> { "A.touchDown", "B.buttonAction" }));

    log.clear();
    // A null target together with no action name matches every registration, so this empties the
    // list.
    button->removeTarget(nullptr, std::nullopt, kit::ControlEventAllEvents);
    button->sendActionsForControlEvents(kit::ControlEventAllEvents);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->allControlEvents(), 0u);
}

struct Owner : std::enable_shared_from_this<Owner> {
    int taps = 0;
    // Takes a Button*, where the lambdas take a kit::Control&, so the button has to pass itself on
    // as its own type when a member function is registered.
    void buttonAction(Button* sender)
    {
        EXPECT_NE(sender, nullptr);
        ++taps;
    }
};

// A target given as a shared_ptr is held weakly, so registering it does not prolong its life.
TEST_F(ButtonTest, AWeaklyHeldTargetIsSkippedOnceGone)
{
    auto screen = std::make_shared<Owner>();
    button->addTarget(screen, "buttonAction", kit::ControlEventTouchUpInside, &Owner::buttonAction);
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_EQ(screen->taps, 1);
    // Watches the owner without keeping it alive. If the button held a strong reference, the
    // pointer would not be expired after the reset.
    std::weak_ptr<Owner> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired()); // the button does not keep its target alive
    // The counter went away with its owner, so there is nothing to compare; the call only has to
    // pass over the dead target and return.
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
}

// KIT_ACTION supplies both the member function and its name, so the action can be looked up and
// removed by the text "buttonAction" without anyone typing it at registration.
TEST_F(ButtonTest, AnActionNamedByItsMethodIsKnownByThatName)
{
    // Held weakly by a screen, or by the view that owns the button.
    auto screen = std::make_shared<Owner>();
    button->addTarget(screen, KIT_ACTION(&Owner::buttonAction), kit::ControlEventTouchUpInside);
    // A local passed by plain address. The button belongs to the fixture and outlives it, and the
    // registration is removed below before the test ends.
    Owner view;
    button->addTarget(&view, KIT_ACTION(&Owner::buttonAction), kit::ControlEventTouchUpInside);
    EXPECT_EQ(button->actionsForTarget(screen.get(), kit::ControlEventTouchUpInside), std::vector<std::string> { "buttonAction" });
    EXPECT_EQ(button->actionsForTarget(&view, kit::ControlEventTouchUpInside), std::vector<std::string> { "buttonAction" });
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    EXPECT_EQ(screen->taps, 1);
    EXPECT_EQ(view.taps, 1);

    button->removeTarget(&view, std::string("buttonAction"), kit::ControlEventAllEvents);
    screen.reset();
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    // The count stays at 1 because the view's action was removed by name, with all events given
    // instead of the one it was registered for.
    EXPECT_EQ(view.taps, 1);
    // What follows the last "::" is kept and the spaces around it are dropped.
    EXPECT_EQ(kit::memberActionName("& Owner :: buttonAction "), "buttonAction");
}

TEST_F(ButtonTest, TouchesHighlightAndEndInsideOrOutside)
{
    std::vector<std::string> log;
    // Only the first entry spells out std::pair: the list's element type is deduced from it, and
    // the braced entries are converted to that type. Each lambda keeps its own string copy of the
    // name, as the loop variable is gone by the time the event fires.
    for (auto [event, name] : { std::pair { kit::ControlEventTouchDown, "down" }, { kit::ControlEventTouchUpInside, "up-in" }, { kit::ControlEventTouchUpOutside, "up-out" }, { kit::ControlEventTouchDragExit, "exit" } })
        button->addTarget(nullptr, name, event, [&log, n = std::string(name)](kit::Control&) { log.push_back(n); });
    window->addSubview(button);
    // The touch is built by hand and handed straight to the button's handlers, so the test sets
    // phase and position itself before each call.
    auto touch = std::make_shared<kit::Touch>(button, window.get(), kit::Point { 50, 20 }, 0);
    kit::TouchSet touches { touch };
    button->touchesBegan(touches, nullptr);
    EXPECT_TRUE(button->isHighlighted());
    // The button ends at x = 100, so 150 is well outside. Leaving drops the highlight and sends
    // the exit event in the same step.
    touch->update(kit::Touch::Phase::Moved, { 150, 20 }, 0);
    button->touchesMoved(touches, nullptr);
    EXPECT_FALSE(button->isHighlighted());
    // The finger lifts where it left off, outside, so the end counts as up-out and the up-inside
    // action stays silent.
    touch->update(kit::Touch::Phase::Ended, { 150, 20 }, 0);
    button->touchesEnded(touches, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "down", "exit", "up-out" }));

    log.clear();
    button->setEnabled(false);
    button->touchesBegan(touches, nullptr);
    button->touchesEnded(touches, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, ImageAndTitleAreCentredSideBySideAndInsetsShiftThem)
{
    kit::ImageCatalog::shared().registerImage("arrow", { 10, 6 });
    button->setTitle("Rank", kit::ControlStateNormal); // 4 × 7.5 = 30 wide, 18.75 high
    button->setImage(kit::Image::imageNamed("arrow"), kit::ControlStateNormal);
    button->layoutIfNeeded();
    // Image and title are centred as one block: 10 + 30 = 40 wide, so it starts at (100 - 40) / 2
    // = 30 and the title follows at 40. Each is centred in height by itself: (44 - 6) / 2 = 19 and
    // (44 - 18.75) / 2 = 12.625.
    EXPECT_EQ(button->imageView()->frame(), Rect(30, 19, 10, 6));
    EXPECT_EQ(button->titleLabel()->frame(), Rect(40, 12.625, 30, 18.75));

    // The insets are top, left, bottom, right, and a centred part moves by half the difference of
    // opposite sides. The title moves by (-3 - 3) / 2 = -3 across and (2 + 2) / 2 = 2 down; the
    // image by (10 - 0) / 2 = 5 across and not at all in height.
    button->setTitleEdgeInsets({ 2, -3, -2, 3 });
    button->setImageEdgeInsets({ -1, 10, -1, 0 });
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->frame(), Rect(37, 14.625, 30, 18.75));
    EXPECT_EQ(button->imageView()->frame(), Rect(35, 19, 10, 6));

    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    button->setTitleEdgeInsets({});
    button->setImageEdgeInsets({});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame().x(), 0);
    EXPECT_EQ(button->titleLabel()->frame().x(), 10);
    // The width is the sum of both parts, 10 + 30, and the height is that of the taller one, the
    // title.
    EXPECT_EQ(button->sizeThatFits({}), (kit::Size { 40, 18.75 }));
    EXPECT_EQ(button->displayedText(), "Rank");
}

}
