/*
 * Checks how text fields and text views take the keyboard, ask their delegates before a change,
 * place caret and selection, and pass the focus on with Tab. The fixture puts one field in a form
 * in the window, and records delegate calls in one list and notifications in another. A test makes
 * an input the first responder, types through insertText and deleteBackward, and compares both
 * lists, emptying them with take between steps. Keyboard state is shared by the whole process, so
 * the fixture resets it before and after a test. Positions and lengths in text are UTF-16 units.
 */
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextCaret.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::Rect;
using kit::TextField;
using kit::TextRange;
using kit::TextView;

namespace {

std::string describe(TextRange r)
{
    return "{" + std::to_string(r.location) + "," + std::to_string(r.length) + "}";
}

// Logs what a field tells its delegate; answers as told.
class FieldDelegate : public kit::TextFieldDelegate {
public:
    // The questions about beginning and ending are answered without an entry, so a refusal shows
    // up as a missing didBegin or didEnd.
    std::vector<std::string> log;
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowClear = true;
    // Like a title limited to 20 characters: the current length plus what is typed.
    long limit = -1;

    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { log.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { log.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override
    {
        // Logged before the answer is worked out, so refused changes appear in the log too.
        log.push_back("change " + describe(range) + " \"" + replacement + "\"");
        // The selected text about to be replaced is not subtracted. With 20 characters, typing one
        // over a selection of five counts as 21 and is refused, while a deletion adds nothing and
        // passes a limit of 20.
        return limit < 0 || kit::EditableText::utf16Length(field.text()) + kit::EditableText::utf16Length(replacement) <= limit;
    }
    bool textFieldShouldClear(TextField&) override
    {
        log.push_back("clear");
        return allowClear;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        log.push_back("return");
        return true;
    }
};

class TextInputTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        kit::TestHooks::resetKeyboard();
        form = std::make_shared<kit::View>(Rect { 0, 0, 320, 200 });
        window->addSubview(form);
        field = std::make_shared<TextField>(Rect { 10, 10, 200, 30 });
        field->setDelegate(delegate);
        form->addSubview(field);
        auto& center = kit::NotificationCenter::defaultCenter();
        // No sender is named, so notices from inputs a test creates itself arrive here as well.
        // Keeping them in one list preserves the order between text and keyboard notices.
        for (const char* name : { kit::TextFieldTextDidChangeNotification, kit::KeyboardWillShowNotification, kit::KeyboardWillHideNotification, kit::TextViewTextDidChangeNotification })
            tokens.push_back(center.addObserver(this, name, nullptr, [this](const kit::Notification& n) { notices.push_back(n.name); }));
    }
    void TearDown() override
    {
        // The observers call back into this fixture, so their tokens are given up while it is
        // still whole.
        tokens.clear();
        kit::TestHooks::resetKeyboard();
        UITest::TearDown();
    }
    // Works on whichever list it is given and leaves it empty, so the next check covers only what
    // follows.
    std::vector<std::string> take(std::vector<std::string>& v)
    {
        auto out = std::move(v);
        v.clear();
        return out;
    }

    std::shared_ptr<kit::View> form;
    std::shared_ptr<TextField> field;
    std::shared_ptr<FieldDelegate> delegate = std::make_shared<FieldDelegate>();
    std::vector<kit::ObserverToken> tokens;
    std::vector<std::string> notices;
};

TEST_F(TextInputTest, ATapStartsEditingAndBringsTheKeyboardUnlessTheDelegateRefuses)
{
    delegate->allowBegin = false;
    // The tap counts as delivered even though the field then refuses to edit.
    EXPECT_TRUE(kit::ViewQuery::tap(*field));
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(notices.empty());

    delegate->allowBegin = true;
    int began = 0;
    field->addTarget(this, "began", kit::ControlEventEditingDidBegin, [&](kit::Control&) { ++began; });
    kit::ViewQuery::tap(*field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(kit::KeyInput::current(), field.get());
    EXPECT_EQ(began, 1);
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "didBegin" }));
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::KeyboardWillShowNotification }));

    // A field outside any window cannot take the keyboard.
    TextField loose(Rect { 0, 0, 100, 30 });
    // The failed attempt must not cost the current field its role either.
    EXPECT_FALSE(loose.becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextInputTest, TypingPastingAndDeletingAskTheDelegateWithTheirRanges)
{
    field->setText("abc");
    EXPECT_TRUE(notices.empty()); // text set by code tells nobody
    ASSERT_TRUE(field->becomeFirstResponder());
    take(delegate->log);
    take(notices);
    int changed = 0;
    field->addTarget(this, "changed", kit::ControlEventEditingChanged, [&](kit::Control&) { ++changed; });

    // The text goes from "abc" to "aXYZc" with the caret at 4, then to "aXYc"; deleting the first
    // two characters leaves "Yc". A deletion is reported as a range replaced by an empty string.
    field->setSelectedRange({ 1, 1 });
    field->insertText("XYZ"); // a paste over the selection
    field->deleteBackward();
    field->setSelectedRange({ 0, 2 });
    field->deleteBackward();
    field->setSelectedRange({ 0, 0 });
    field->deleteBackward(); // nothing before the caret: nobody is asked
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "change {1,1} \"XYZ\"", "change {3,1} \"\"", "change {0,2} \"\"" }));
    EXPECT_EQ(field->text(), "Yc");
    // Three changes and not four, since the last deletion had nothing to remove.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(take(notices), (std::vector<std::string>(3, kit::TextFieldTextDidChangeNotification)));

    // A character outside the basic plane is two units, deleted as one.
    field->setText("a😀");
    // Setting the text left the caret at its end, position 3: one unit for the letter and two for
    // the emoji. Deleting a single unit would leave half a character behind.
    field->deleteBackward();
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "change {1,2} \"\"" }));
    EXPECT_EQ(field->text(), "a");

    // A refusing delegate keeps the text: with 20 characters typing is refused, deleting is not.
    delegate->limit = 20;
    field->setText("01234567890123456789");
    field->insertText("x");
    EXPECT_EQ(field->text(), "01234567890123456789");
    field->setSelectedRange({ 0, 5 });
    field->insertText("x");
    EXPECT_EQ(field->text(), "01234567890123456789");
    // The refused typing left the selection in place, so this removes the five selected characters
    // and puts the caret where they began.
    field->deleteBackward();
    EXPECT_EQ(field->text(), "567890123456789");
    EXPECT_EQ(field->selectedRange(), (TextRange { 0, 0 }));
}

TEST_F(TextInputTest, ReturnMovesFocusWithoutDroppingTheKeyboard)
{
    auto second = std::make_shared<TextField>(Rect { 10, 50, 200, 30 });
    form->addSubview(second);
    int exits = 0;
    field->addTarget(this, "exit", kit::ControlEventEditingDidEndOnExit, [&](kit::Control&) { ++exits; });
    field->becomeFirstResponder();
    // A newline in a field is not text. It asks the delegate about Return and fires the exit
    // event, and no change is logged.
    field->insertText("\n");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(exits, 1);
    second->becomeFirstResponder();
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "didBegin", "return", "didEnd" }));
    EXPECT_TRUE(second->isEditing());
    // One notice only: the keyboard stays up when the focus goes straight from one field to
    // another, with neither a hide nor a second show between.
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::KeyboardWillShowNotification }));
    EXPECT_TRUE(kit::Keyboard::isShown());
}

TEST_F(TextInputTest, EndEditingForcesARefusingFieldOnlyWhenAsked)
{
    field->becomeFirstResponder();
    delegate->allowEnd = false;
    // Without force the field's refusal stands, and the result says that editing did not end.
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(field->isEditing());
    // endEditing of a subtree that does not hold the first responder does nothing.
    auto elsewhere = std::make_shared<kit::View>();
    window->addSubview(elsewhere);
    // With nothing to end, the answer is true; the forcing stops at the edge of the subtree it was
    // asked for.
    EXPECT_TRUE(elsewhere->endEditing(true));
    EXPECT_TRUE(field->isEditing());

    // Forced, the field ends its editing although allowEnd is still false.
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(kit::View::currentFirstResponder(), nullptr);
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::KeyboardWillShowNotification, kit::KeyboardWillHideNotification }));

    // Leaving the window gives the role up too.
    delegate->allowEnd = true;
    field->becomeFirstResponder();
    // The field leaves the window along with its form, and a first responder outside a window
    // would keep the keyboard up for nobody.
    form->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(kit::Keyboard::isShown());
}

TEST_F(TextInputTest, TheClearButtonShowsAsItsModeSaysAndClears)
{
    field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    field->setText("secret");
    // There is text, but this mode also wants the field to be in editing.
    EXPECT_TRUE(field->clearButton()->isHidden());
    field->becomeFirstResponder();
    EXPECT_FALSE(field->clearButton()->isHidden());
    // The button gets its frame at layout, which is still pending here.
    runPending();
    // 5 points from the right edge, 200 - 5 - 19 = 176, and centred in the height, (30 - 19) / 2 =
    // 5.5.
    EXPECT_EQ(field->clearButton()->frame(), (Rect { 176, 5.5, 19, 19 }));

    delegate->allowClear = false;
    kit::ViewQuery::tap(*field->clearButton());
    EXPECT_EQ(field->text(), "secret");
    delegate->allowClear = true;
    kit::ViewQuery::tap(*field->clearButton());
    EXPECT_EQ(field->text(), "");
    // An empty field has nothing to clear, so the button goes even though editing continues.
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextInputTest, SecureAndPlaceholderTextShowAsOnScreen)
{
    field->setPlaceholder("password");
    EXPECT_EQ(field->displayedText(), "password");
    field->setSecureTextEntry(true);
    field->setText("ab😀");
    // One dot for each character, not for each unit: the emoji has two units and gets one dot.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
    field->setClearsOnBeginEditing(true);
    field->becomeFirstResponder();
    EXPECT_EQ(field->text(), "");
}

// A field whose text starts 30 points further in, as a search field does.
class InsetField : public TextField {
public:
    using TextField::TextField;
    // The text moves in by 30 and gets 30 narrower, so its right edge stays where the base class
    // put it.
    Rect textRectForBounds(const Rect& b) const override
    {
        Rect r = TextField::textRectForBounds(b);
        return { r.x() + 30, r.y(), r.width() - 30, r.height() };
    }
    // The same rectangle in both states keeps the text from jumping when editing begins.
    Rect editingRectForBounds(const Rect& b) const override { return textRectForBounds(b); }
};

TEST_F(TextInputTest, SubclassesPlaceTheTextThroughTheRectangles)
{
    auto inset = std::make_shared<InsetField>(Rect { 0, 100, 200, 40 });
    inset->setFont(kit::Font::systemFontOfSize(16)); // lines 20 high
    inset->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    inset->setText("abc");
    form->addSubview(inset);
    runPending();
    auto labels = kit::ViewQuery::findViewsWithText(*inset, "abc");
    ASSERT_EQ(labels.size(), 2u); // the field and its text label
    // The label starts at 30, is 200 - 30 = 170 wide, and its line of 20 is centred in 40, which
    // gives y 10.
    EXPECT_EQ(labels[1]->frame(), (Rect { 30, 10, 170, 20 }));
}

// ---- text views ----

class ViewDelegate : public kit::TextViewDelegate {
public:
    std::vector<std::string> log;
    bool allow = true;
    bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& text) override
    {
        // A newline is written out as two characters here, while the didChange entry below holds
        // the real one; expected logs have to tell them apart.
        log.push_back("change " + describe(range) + " \"" + (text == "\n" ? "\\n" : text) + "\"");
        return allow;
    }
    void textViewDidChange(TextView& v) override { log.push_back("didChange " + v.text()); }
};

TEST_F(TextInputTest, TextViewsTypeLinesAndGrowTheirContent)
{
    auto view = std::make_shared<TextView>(Rect { 0, 0, 200, 100 });
    view->setFont(kit::Font::systemFontOfSize(12)); // lines 15 high
    auto d = std::make_shared<ViewDelegate>();
    view->setDelegate(d);
    form->addSubview(view);
    // An empty view is still one line high, with an inset of 8 above and below.
    EXPECT_EQ(view->contentSize().height, 8 + 15 + 8);
    view->setText("hello");
    EXPECT_TRUE(d->log.empty());
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("\n");
    view->insertText("x");
    // Typing starts at 5 because the caret sits at the end of the text set by code. Unlike in a
    // field, the newline goes through the delegate as an ordinary change.
    EXPECT_EQ(take(d->log), (std::vector<std::string> { "change {5,0} \"\\n\"", "didChange hello\n", "change {6,0} \"x\"", "didChange hello\nx" }));
    EXPECT_EQ(view->contentSize().height, 8 + 30 + 8);
    take(notices);
    d->allow = false;
    view->deleteBackward();
    EXPECT_EQ(view->text(), "hello\nx");
    EXPECT_TRUE(notices.empty());
    d->allow = true;
    view->deleteBackward();
    // One notice for the deletion that was allowed, none for the refused one.
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::TextViewTextDidChangeNotification }));
}

TEST_F(TextInputTest, TheCaretSitsAfterTheTextBeforeIt)
{
    auto view = std::make_shared<TextView>(Rect { 0, 0, 200, 100 });
    view->setFont(kit::Font::systemFontOfSize(12));
    // The x is 5 plus 6 for each character before the caret on its line, the y is 8 plus 15 for
    // each line above. In "aaaa bbbb" the first line takes five characters with its blank, so
    // position 9 is four into the second line: 5 + 24 = 29, and 8 + 15 = 23.
    struct Case {
        double width;
        std::string text;
        long position;
        Rect caret;
    };
    // Text starts at x 5 (the line padding) and y 8 (the inset); ASCII characters are 6 wide.
    for (const auto& c : std::vector<Case> {
             { 200, "", 0, { 5, 8, 2, 15 } },
             { 200, "hello", 5, { 35, 8, 2, 15 } },
             { 200, "hello", 2, { 17, 8, 2, 15 } },
             { 200, "ab\n", 3, { 5, 23, 2, 15 } },
             { 200, "ab\ncd", 5, { 17, 23, 2, 15 } },
             // 30 points for text: "aaaa bbbb" wraps after the blank.
             { 40, "aaaa bbbb", 9, { 29, 23, 2, 15 } },
             { 40, "aaaa bbbb", 7, { 17, 23, 2, 15 } },
             { 40, "aaaa bbbb", 3, { 23, 8, 2, 15 } },
         }) {
        // The caret is asked for right after the width and the text change, so the lines must be
        // worked out for that call without waiting for a layout.
        view->setFrame({ 0, 0, c.width, 100 });
        view->setText(c.text);
        EXPECT_EQ(view->caretRectForPosition(c.position), c.caret) << c.text << " @" << c.position;
    }
}

}

namespace {

TEST_F(TextInputTest, TheDesktopsKeyboardTakesNoRoomOnTheScreen)
{
    std::vector<kit::KeyboardInfo> infos;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(this, kit::KeyboardWillShowNotification, nullptr,
        [&](const kit::Notification& n) { infos.push_back(kit::Keyboard::info(n).value_or(kit::KeyboardInfo {})); });
    struct Case {
        double height;
        Rect frame;
        bool covers;
    } cases[] = {
        // The physical keyboard: a strip of no height at the bottom edge of the 320 x 568 screen.
        { 0, { 0, 568, 320, 0 }, false },
        // A phone's on-screen keyboard over the bottom of the screen.
        { kit::Keyboard::PhoneHeight, { 0, 352, 320, 216 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Set before the field takes focus, because the notice sent at that moment carries the
        // keyboard's frame.
        kit::Keyboard::setHeight(c.height);
        infos.clear();
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].frameEnd, c.frame);
        EXPECT_EQ(infos[0].coversScreen(), c.covers);
        // Gives the keyboard up so that the next case brings it up again; otherwise no new notice
        // would come.
        field->resignFirstResponder();
    }
}

TEST_F(TextInputTest, ANumberPadsKeysAreItsDigits)
{
    // A number pad lets ASCII digits through and drops the rest: the blank and the hyphen in the
    // phone number, letters, and full-width digits too. The other keyboards here return the keys
    // unchanged, including the plus sign.
    struct Case {
        kit::KeyboardType keyboard;
        std::string keys;
        std::string typed;
    } cases[] = {
        { kit::KeyboardType::NumberPad, "1", "1" },
        { kit::KeyboardType::NumberPad, "a", "" },
        { kit::KeyboardType::NumberPad, "139 0013-9000", "13900139000" },
        { kit::KeyboardType::NumberPad, "比分１２", "" },
        { kit::KeyboardType::Default, "1a 比", "1a 比" },
        { kit::KeyboardType::ASCIICapable, "Kick7", "Kick7" },
        { kit::KeyboardType::PhonePad, "+86", "+86" },
    };
    for (const auto& c : cases) {
        field->setKeyboardType(c.keyboard);
        // This only filters the keys; the field's own text is not touched.
        EXPECT_EQ(field->typedText(c.keys), c.typed) << c.keys;
    }
}

TEST_F(TextInputTest, TabMovesThroughTheReachableInputsInReadingOrder)
{
    // Added out of order; read top to bottom, then left to right.
    auto make = [&](Rect frame) {
        auto f = std::make_shared<TextField>(frame);
        form->addSubview(f);
        return f;
    };
    // The right field is added before the left one on the same line, so an order by insertion
    // would fail the steps below.
    auto right = make({ 170, 60, 140, 30 });
    auto left = make({ 10, 60, 140, 30 });
    auto notes = std::make_shared<TextView>(Rect { 10, 100, 300, 60 });
    form->addSubview(notes);
    auto hidden = make({ 10, 165, 100, 30 });
    hidden->setHidden(true);
    auto disabled = make({ 120, 165, 100, 30 });
    disabled->setEnabled(false);
    auto covered = make({ 230, 165, 80, 30 });
    // Added after the last field and larger than it on all sides, so it lies on top and no touch
    // can reach that field.
    auto cover = std::make_shared<kit::View>(Rect { 220, 160, 100, 40 });
    form->addSubview(cover);

    // With nothing being edited, Shift+Tab starts at the last input and Tab at the first.
    EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window, true));
    // The three inputs lower down are hidden, disabled and covered, so the text view counts as the
    // last one.
    EXPECT_TRUE(notes->isFirstResponder());
    notes->resignFirstResponder();
    EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window));
    ASSERT_TRUE(field->isFirstResponder());
    // The steps depend on each other: each goes on from the input the one before it reached. They
    // run once round forwards, then backwards across the top.
    struct Step {
        bool backwards;
        kit::View* editing;
    } steps[] = {
        { false, left.get() },
        { false, right.get() },
        { false, notes.get() },
        { false, field.get() }, // round to the top
        { true, notes.get() },
        { true, right.get() },
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window, step.backwards));
        EXPECT_TRUE(step.editing->isFirstResponder());
    }
    EXPECT_TRUE(kit::Keyboard::isShown()) << "the keyboard stays with the inputs";
    EXPECT_FALSE(hidden->isEditing() || disabled->isEditing() || covered->isEditing());

    // An input that refuses to edit passes its turn on.
    delegate->allowBegin = false;
    // Going back from here would reach the refusing field first, then wraps round to the text view
    // at the end.
    ASSERT_TRUE(left->becomeFirstResponder());
    EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window, true));
    EXPECT_TRUE(notes->isFirstResponder()) << "the field above refused, the one before it took over";
    // Nothing to move to: a window without inputs.
    form->removeFromSuperview();
    notes->resignFirstResponder();
    // With the form gone there is no input to go to, and the result says so.
    EXPECT_FALSE(kit::KeyInput::moveToNextInput(*window));
}

// A form's row of a field and a button (a "send the code" row): Tab goes on from the control the
// finger used last, so after the button it reaches the input after the button, not the input that
// was edited before it.
TEST_F(TextInputTest, TabGoesOnFromTheControlUsedLast)
{
    auto code = std::make_shared<TextField>(Rect { 10, 60, 140, 30 });
    form->addSubview(code);
    auto send = std::make_shared<kit::Button>(kit::ButtonType::Custom);
    send->setFrame({ 170, 60, 140, 30 });
    form->addSubview(send);
    auto name = std::make_shared<TextField>(Rect { 10, 100, 200, 30 });
    form->addSubview(name);
    // The button's action reads this at the moment of the tap, so one button serves both kinds of
    // case.
    bool sendEndsEditing = false;
    send->addTarget(this, "send", kit::ControlEventTouchUpInside, [&](kit::Control&) {
        if (sendEndsEditing)
            form->endEditing(true);
    });
    // Reading order is field, code, button, name. Counted from the button, Tab gives name and
    // Shift+Tab gives code. Counted from the field edited before, it would be the other way round,
    // code forwards and name round the end, so the cases can tell the two apart.
    struct Case {
        const char* name;
        bool endsEditing;
        bool backwards;
        TextField* editing; // after the Tab
    } cases[] = {
        { "the button ends the editing", true, false, name.get() },
        { "the button ends the editing, backwards", true, true, code.get() },
        { "the button leaves the editing alone", false, false, name.get() },
        { "the button leaves the editing alone, backwards", false, true, code.get() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sendEndsEditing = c.endsEditing;
        // The field is used first so that the button becomes the control used last.
        ASSERT_TRUE(kit::ViewQuery::tap(*field));
        ASSERT_TRUE(field->isEditing());
        field->setText("139");
        ASSERT_TRUE(kit::ViewQuery::tap(*send));
        // Whether or not the field is still editing, the Tab below must lead to the same place.
        EXPECT_EQ(field->isEditing(), !c.endsEditing);
        EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window, c.backwards));
        EXPECT_TRUE(c.editing->isEditing());
        c.editing->insertText("6");
        EXPECT_EQ(field->text(), "139") << "nothing more typed into the field edited before";
        EXPECT_EQ(c.editing->text(), "6");
        // From there on Tab goes on from the input that took over; a tap on no control keeps that.
        kit::ViewQuery::tapAt(*window, { 300, 180 });
        EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window));
        // From name, the last input, Tab goes round to the first field; from code it skips the
        // button and reaches name.
        EXPECT_TRUE((c.editing == name.get() ? field : name)->isEditing());
        form->endEditing(true);
        // The first field needs no clearing, as its text is set anew at the start of each case.
        code->setText("");
        name->setText("");
    }
    // A control gone from the window leaves no place behind: Tab starts at the first input.
    ASSERT_TRUE(kit::ViewQuery::tap(*send));
    // With the button gone and no input being edited, nothing marks a place to go on from.
    send->removeFromSuperview();
    EXPECT_TRUE(kit::KeyInput::moveToNextInput(*window));
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextInputTest, TheCaretBlinksWhileEditingOnlyAndThenStays)
{
    field->setFont(kit::Font::systemFontOfSize(12));
    field->setText("3:1");
    EXPECT_FALSE(field->shownCaretRect());
    // Work left over from the setup is done first, so that what is asked next can only be about a
    // timer.
    kit::RunLoop::main().runPending();
    EXPECT_FALSE(kit::RunLoop::main().secondsUntilNextWork()) << "nothing is edited: no timer";
    ASSERT_TRUE(field->becomeFirstResponder());
    // Text of 12 points starts at the left edge, 6 points an ASCII character; the line is 15 high,
    // at the top of the field.
    const Rect atEnd { 18, 0, 2, 15 };
    EXPECT_EQ(field->shownCaretRect(), atEnd);
    // Each wait adds to the ones before it, 2.25 seconds in all, against a cycle of 0.8 shown and
    // 0.4 hidden.
    struct Tick {
        double after;
        bool shown;
    } ticks[] = {
        { 0.5, true }, // shown for 0.8 s,
        { 0.5, false }, // 1.0: hidden for 0.4 s,
        { 0.5, true }, // 1.5: shown from 1.2 to 2.0,
        { 0.75, false }, // 2.25: hidden from 2.0 to 2.4
    };
    for (const auto& tick : ticks) {
        advance(tick.after);
        EXPECT_EQ(field->shownCaretRect().has_value(), tick.shown) << kit::RunLoop::main().now();
    }
    // Typing shows it at once, after the new text, and starts the blinking afresh.
    field->insertText("0");
    // Four characters now, 4 × 6 = 24; the caret has to follow the insertion before any time
    // passes.
    EXPECT_EQ(field->shownCaretRect(), (Rect { 24, 0, 2, 15 }));
    advance(0.5);
    EXPECT_TRUE(field->shownCaretRect());
    // Ten seconds after the last edit it stays shown, and nothing more is scheduled.
    advance(kit::TextCaret::BlinkTimeout);
    EXPECT_TRUE(field->shownCaretRect());
    kit::RunLoop::main().runPending();
    // The blinking stops in the shown state, so an idle field causes no more wake-ups.
    EXPECT_FALSE(kit::RunLoop::main().secondsUntilNextWork());
    // A selection is shown instead of the caret.
    field->setSelectedRange({ 1, 2 });
    EXPECT_FALSE(field->shownCaretRect());
    // One character before the selection and two in it: x 6, width 12.
    EXPECT_EQ(field->selectionRects(), (std::vector<Rect> { { 6, 0, 12, 15 } }));
    field->resignFirstResponder();
    EXPECT_FALSE(field->shownCaretRect());
    EXPECT_TRUE(field->selectionRects().empty());
    kit::RunLoop::main().runPending();
    // The timer must go with the editing, or a field out of use would keep waking the run loop.
    EXPECT_FALSE(kit::RunLoop::main().secondsUntilNextWork()) << "editing ended: no timer";
}

TEST_F(TextInputTest, TheCaretFollowsTheAlignmentAndATextViewsSelectionCoversItsLines)
{
    field->setFont(kit::Font::systemFontOfSize(12));
    field->setText("ab");
    // Centred text starts at (200 - 12) / 2 = 94 and aligned to the right at 200 - 12 = 188. At
    // the right end the caret would start at 200 and fall outside, so it is moved in by its own
    // width of 2.
    struct Case {
        kit::TextAlignment alignment;
        long position;
        double x;
    } cases[] = {
        { kit::TextAlignment::Left, 0, 0 },
        { kit::TextAlignment::Left, 2, 12 },
        // 200 wide, 12 of text.
        { kit::TextAlignment::Center, 0, 94 },
        { kit::TextAlignment::Center, 1, 100 },
        { kit::TextAlignment::Right, 2, 198 }, // at the edge, inside the field
        { kit::TextAlignment::Right, 0, 188 },
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    for (const auto& c : cases) {
        field->setTextAlignment(c.alignment);
        // The new alignment is laid out before the caret's place is read.
        field->layoutIfNeeded();
        EXPECT_EQ(field->caretRectForPosition(c.position).x(), c.x) << static_cast<int>(c.alignment) << " @" << c.position;
    }

    auto view = std::make_shared<TextView>(Rect { 0, 60, 40, 100 });
    view->setFont(kit::Font::systemFontOfSize(12));
    form->addSubview(view);
    // Caret and selection are shown only during editing, so the view has to take the focus from
    // the field first.
    ASSERT_TRUE(view->becomeFirstResponder());
    // 30 points for text: "aaaa bbbb cccc" is set in three lines.
    view->setText("aaaa bbbb cccc");
    view->setSelectedRange({ 2, 10 });
    EXPECT_FALSE(view->shownCaretRect());
    // The selection covers positions 2 to 12. On the first line that is three characters from x
    // 17, counting the blank at the wrap; the second line is covered in full, 30 wide; on the
    // third, two characters from the left edge.
    EXPECT_EQ(view->selectionRects(), (std::vector<Rect> { { 17, 8, 18, 15 }, { 5, 23, 30, 15 }, { 5, 38, 12, 15 } }));
    // A selection of length 0 is a caret again, here at the end of the text.
    view->setSelectedRange({ 14, 0 });
    EXPECT_EQ(view->shownCaretRect(), view->caretRectForPosition(14));
}

}
