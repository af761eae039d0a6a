/*
 * Checks the text inputs in a test window: a form row with a field, a text view with a
 * placeholder, a writing panel that makes room for the keyboard, and fields that inset their text.
 * Most tests act, read the new frame, alpha or offset at once, and look for the animation on the
 * layer before advance() lets it run out. Keyboard notices are posted by hand, so the panel's
 * reaction is seen without a real keyboard.
 */
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "ui/CustomTextField.h"
#include "ui/HNTextField.h"
#include "ui/TextInputCell.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <vector>

namespace uitest {
namespace {

// A one-row form table of TextInputCells that counts row selections.
class FormSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    long numberOfRowsInSection(kit::TableView&, long) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override
    {
        // Needs TextInputCell registered under "input" before the table loads its rows.
        return table.dequeueReusableCellWithIdentifier("input", indexPath);
    }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { ++selections; }
    int selections = 0;
};

class TextInputsTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The form row's icon cases look this image up by name and expect its 20-point size.
        kit::ImageCatalog::shared().registerImage("icon20", { 20, 20 });
    }
};

TEST_F(TextInputsTest, TheFormRowPlacesItsIconAndA28PointField)
{
    struct Case {
        double width;
        bool icon;
        kit::Rect field;
    };
    // With an icon the field starts at 11 + 20 + 6 = 37 and ends 11 points before the edge (37 +
    // 272 = 309 of 320). Without one it keeps 15 points on both sides (15 + 290 = 305). Its 28
    // points are centred in the 44-point row: (44 - 28) / 2 = 8.
    for (const auto& c : std::vector<Case> {
             { 320, true, { 37, 8, 272, 28 } },
             { 320, false, { 15, 8, 290, 28 } },
             { 375, true, { 37, 8, 327, 28 } },
             { 375, false, { 15, 8, 345, 28 } },
         }) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.icon);
        auto cell = std::make_shared<TextInputCell>(kit::TableViewCellStyle::Default, "input");
        window->addSubview(cell);
        if (c.icon)
            cell->imageView()->setImage(kit::Image::imageNamed("icon20"));
        cell->setFrame({ 0, 0, c.width, 44 });
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textField().frame(), c.field);
        if (c.icon) {
            EXPECT_EQ(cell->imageView()->frame(), (kit::Rect { 11, 12, 20, 20 }));
        }
        EXPECT_EQ(cell->textInputStatus(), 0);
        EXPECT_EQ(cell->textField().font(), kit::Font::systemFontOfSize(15));
        EXPECT_EQ(cell->textField().textColor(), kit::Color::colorWithHexRGB("393B3C"));
        cell->removeFromSuperview();
    }
}

TEST_F(TextInputsTest, ATapOnTheFormRowDoesNotSelectIt)
{
    auto table = std::make_shared<kit::TableView>(kit::Rect { 0, 0, 320, 300 }, kit::TableViewStyle::Plain);
    auto source = std::make_shared<FormSource>();
    // Registered before reloadData(), since the source dequeues its cell by this identifier.
    table->registerClass<TextInputCell>("input");
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    table->reloadData();
    auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    auto* cell = dynamic_cast<TextInputCell*>(cells.front().get());
    ASSERT_TRUE(cell);
    // x = 5 lies left of the field, which starts at 15 without an icon, so the tap falls on the
    // row itself and would select it if the row allowed that.
    kit::ViewQuery::tapAt(*window, cell->convertPointTo({ 5, 22 }, nullptr));
    EXPECT_EQ(source->selections, 0);
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(TextInputsTest, ThePlaceholderFollowsTheTextTypedOrSetByCode)
{
    auto view = std::make_shared<UIPlaceHolderTextView>(kit::Rect { 0, 0, 200, 100 });
    window->addSubview(view);
    view->layoutIfNeeded();
    // An empty placeholder makes no label.
    EXPECT_FALSE(view->placeHolderLabel());

    view->setPlaceholder("说点什么");
    view->setPlaceholderColor(kit::Color::colorWithHexRGB("D4D4D4"));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    kit::Label* label = view->placeHolderLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->tag(), UIPlaceHolderTextView::PlaceholderTag);
    // Four characters of 12 points give the width of 48.
    EXPECT_EQ(label->frame(), (kit::Rect { 8, 8, 48, 15 }));
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(label->textColor(), kit::Color::colorWithHexRGB("D4D4D4"));
    // First among the subviews means at the back, behind the text.
    EXPECT_EQ(view->subviews().front().get(), label);
    // Typed text and its caret start where the placeholder starts, and wrap at its width.
    EXPECT_EQ(view->caretRectForPosition(0).x(), label->frame().x());
    EXPECT_EQ(view->caretRectForPosition(0).y(), label->frame().y());
    view->setText("说点什么");
    // The caret after the fourth character stands at 8 + 48 = 56, the label's right edge, so typed
    // text is as wide as the same placeholder.
    EXPECT_EQ(view->caretRectForPosition(4).x(), label->frame().maxX());
    // Emptied again, so that the first step below starts with the placeholder showing.
    view->setText("");

    struct Step {
        const char* what;
        std::function<void()> act;
        double alpha;
    };
    // The steps run in order, each on the text the one before left. The expected alpha flips every
    // time, so each step must start a fade. Editing ends before the text is set by code, which
    // shows that the placeholder does not depend on typing.
    for (const auto& step : std::vector<Step> {
             { "typed", [&] { view->becomeFirstResponder(); view->insertText("a"); }, 0 },
             { "deleted", [&] { view->deleteBackward(); }, 1 },
             { "set by code", [&] { view->endEditing(true); view->setText("text"); }, 0 },
             { "cleared by code", [&] { view->setText(""); }, 1 },
         }) {
        SCOPED_TRACE(step.what);
        step.act();
        // The alpha has its final value at once; only the layer's animation takes time.
        EXPECT_EQ(label->alpha(), step.alpha);
        const auto* fade = label->layer().animationForKey("opacity");
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->duration, 0.25);
        // Lets this fade run out, so that the next step is checked on a new one.
        advance(0.25);
    }

    // The colour is taken once; the text at every draw.
    view->setPlaceholderColor(kit::Color::redColor());
    view->setPlaceholder("写点什么吧");
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(label->text(), "写点什么吧");
    EXPECT_EQ(label->textColor(), kit::Color::colorWithHexRGB("D4D4D4"));
}

TEST_F(TextInputsTest, TheCaretIsKeptSevenPointsAboveTheVisibleBottom)
{
    auto view = std::make_shared<UIPlaceHolderTextView>(kit::Rect { 0, 0, 200, 100 });
    view->setPlaceholder("p");
    window->addSubview(view);
    view->becomeFirstResponder();
    // Lines of 15 points under an 8-point inset: the caret of line 5 ends at 83, inside.
    view->insertText("1\n2\n3\n4\n5");
    // 8 + 5 × 15 = 83, above the visible bottom of 100.
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 0 }));
    EXPECT_FALSE(view->layer().animationForKey("bounds"));
    // Each line ends 15 points lower; a caret line past the visible bottom (100) scrolls the
    // content so that it ends 7 points above it.
    struct Step {
        int line;
        double caretBottom;
        double offset;
    };
    for (const auto& step : std::vector<Step> {
             { 6, 98, 0 }, // inside: nothing moves
             { 7, 113, 20 }, // 13 below
             { 8, 128, 35 }, // 8 below the scrolled bottom of 120
         }) {
        SCOPED_TRACE(step.line);
        // The line break comes first, so each step adds exactly one line and leaves the caret on
        // it.
        view->insertText("\n" + std::to_string(step.line));
        EXPECT_EQ(view->caretRectForPosition(view->selectedRange().location).maxY(), step.caretBottom);
        EXPECT_EQ(view->contentOffset().y, step.offset);
        const auto* scroll = view->layer().animationForKey("bounds");
        EXPECT_EQ(scroll != nullptr, step.offset > 0);
        if (scroll) {
            EXPECT_EQ(scroll->duration, 0.2);
        }
        advance(0.2);
    }
}

TEST_F(TextInputsTest, TheWritingPanelEndsItsTextViewAtTheKeyboard)
{
    struct Case {
        kit::Size screen;
        double keyboardHeight; // a phone's on-screen keyboard, or the desktop's, which takes no room
    } cases[] = {
        { { 320, 568 }, kit::Keyboard::PhoneHeight },
        { { 375, 667 }, kit::Keyboard::PhoneHeight },
        { { 320, 568 }, 0 },
    };
    for (const auto& c : cases) {
        kit::Size screen = c.screen;
        SCOPED_TRACE(kit::toString(screen) + " keyboard " + std::to_string(c.keyboardHeight));
        // Set through a static call, so the height lasts until the next case sets its own. It
        // comes before shownFrame() is read below.
        kit::Keyboard::setHeight(c.keyboardHeight);
        useScreen(screen);
        auto panel = std::make_shared<TextViewInputView>(kit::Rect { 0, 64, screen.width, screen.height - 64 });
        window->addSubview(panel);
        panel->layoutIfNeeded();
        EXPECT_TRUE(panel->keyboardHidden());
        EXPECT_EQ(panel->textView().frame(), (kit::Rect { 0, 0, screen.width, screen.height - 64 }));
        EXPECT_EQ(panel->textView().font(), kit::Font::systemFontOfSize(14));
        EXPECT_EQ(panel->textView().placeholderColor(), kit::Color::colorWithHexRGB("D4D4D4"));

        // A hide without a keyboard changes nothing.
        kit::Keyboard::postHide(0.3);
        EXPECT_FALSE(panel->textView().layer().animationForKey("bounds"));

        kit::Keyboard::postShow(kit::Keyboard::shownFrame(), 0.3);
        EXPECT_FALSE(panel->keyboardHidden());
        // In the panel's own coordinates: the panel starts 64 points down the screen, so the
        // keyboard's top edge is 64 less there. With a height of 0 this is the panel's full
        // height, 568 - 64 = 504.
        double keyboardTop = screen.height - c.keyboardHeight - 64;
        EXPECT_EQ(panel->textView().frame(), (kit::Rect { 0, 0, screen.width, keyboardTop }));
        // A keyboard of no height leaves the frame as it was, so no animation is demanded in that
        // case.
        if (c.keyboardHeight > 0) {
            ASSERT_TRUE(panel->textView().layer().animationForKey("bounds"));
            EXPECT_EQ(panel->textView().layer().animationForKey("bounds")->duration, 0.3);
        }
        // The layout leaves the shortened view alone.
        panel->setNeedsLayout();
        panel->layoutIfNeeded();
        // A layout pass that set the text view back to the panel's full height would put its end
        // under the keyboard.
        EXPECT_EQ(panel->textView().frame().height(), keyboardTop);
        // A second show counts too: a taller keyboard.
        kit::Keyboard::postShow({ 0, screen.height - 250, screen.width, 250 }, 0.25);
        // The height comes from the frame in the notice, not from the height set for the case: 568
        // - 250 - 64 = 254, even where that height is 0.
        EXPECT_EQ(panel->textView().frame().height(), screen.height - 250 - 64);

        kit::Keyboard::postHide(0.25);
        EXPECT_TRUE(panel->keyboardHidden());
        // The full frame is back as soon as the hide is posted, before any time has passed.
        EXPECT_EQ(panel->textView().frame(), (kit::Rect { 0, 0, screen.width, screen.height - 64 }));
        advance(0.3);
        panel->removeFromSuperview();
    }
}

TEST_F(TextInputsTest, InsetFieldsMoveTheirTextAndPlaceholder)
{
    kit::Rect bounds { 0, 0, 200, 30 };
    kit::TextField plain(bounds);
    HNTextField inset(bounds);
    // Until insets are set, the field behaves as a plain one.
    EXPECT_EQ(inset.textRectForBounds(bounds), plain.textRectForBounds(bounds));
    EXPECT_EQ(inset.editingRectForBounds(bounds), plain.editingRectForBounds(bounds));
    inset.setTextEdgeInsets({ 0, 30, 0, 0 });
    inset.setEditingTextEdgeInsets({ 2, 10, 3, 4 });
    EXPECT_EQ(inset.textRectForBounds(bounds), plain.textRectForBounds(bounds).inset({ 0, 30, 0, 0 }));
    EXPECT_EQ(inset.textRectForBounds(bounds).x(), plain.textRectForBounds(bounds).x() + 30);
    // Each rectangle uses its own insets: the 30 points given to the resting text do not show up
    // while editing.
    EXPECT_EQ(inset.editingRectForBounds(bounds), plain.editingRectForBounds(bounds).inset({ 2, 10, 3, 4 }));

    // With the clear button shown the editing rectangle ends before it, as the platform's does.
    plain.setClearButtonMode(kit::TextFieldViewMode::Always);
    plain.setText("abc");
    inset.setClearButtonMode(kit::TextFieldViewMode::Always);
    inset.setText("abc");
    EXPECT_EQ(inset.editingRectForBounds(bounds), plain.editingRectForBounds(bounds).inset({ 2, 10, 3, 4 }));
    // Proves that the button really takes width; otherwise the comparison above would hold without
    // testing it.
    EXPECT_LT(plain.editingRectForBounds(bounds).width(), 200);

    CustomTextField custom(bounds);
    // The placeholder is inset by 8 on both sides (200 - 16 = 184) and the text by 5 (200 - 10 =
    // 190), so typed text starts 3 points left of the placeholder.
    EXPECT_EQ(custom.placeholderRectForBounds(bounds), (kit::Rect { 8, 0, 184, 30 }));
    EXPECT_EQ(custom.textRectForBounds(bounds), (kit::Rect { 5, 0, 190, 30 }));
    EXPECT_EQ(custom.editingRectForBounds(bounds), (kit::Rect { 5, 0, 190, 30 }));
}

}
}
