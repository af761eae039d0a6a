#include "kit/base/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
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
        log.push_back("change " + describe(range) + " \"" + replacement + "\"");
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
        for (const char* name : { kit::TextFieldTextDidChangeNotification, kit::KeyboardWillShowNotification, kit::KeyboardWillHideNotification, kit::TextViewTextDidChangeNotification })
            tokens.push_back(center.addObserver(this, name, nullptr, [this](const kit::Notification& n) { notices.push_back(n.name); }));
    }
    void TearDown() override
    {
        tokens.clear();
        kit::TestHooks::resetKeyboard();
        UITest::TearDown();
    }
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

    field->setSelectedRange({ 1, 1 });
    field->insertText("XYZ"); // a paste over the selection
    field->deleteBackward();
    field->setSelectedRange({ 0, 2 });
    field->deleteBackward();
    field->setSelectedRange({ 0, 0 });
    field->deleteBackward(); // nothing before the caret: nobody is asked
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "change {1,1} \"XYZ\"", "change {3,1} \"\"", "change {0,2} \"\"" }));
    EXPECT_EQ(field->text(), "Yc");
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(take(notices), (std::vector<std::string>(3, kit::TextFieldTextDidChangeNotification)));

    // A character outside the basic plane is two units, deleted as one.
    field->setText("a😀");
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
    field->insertText("\n");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(exits, 1);
    second->becomeFirstResponder();
    EXPECT_EQ(take(delegate->log), (std::vector<std::string> { "didBegin", "return", "didEnd" }));
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::KeyboardWillShowNotification }));
    EXPECT_TRUE(kit::Keyboard::isShown());
}

TEST_F(TextInputTest, EndEditingForcesARefusingFieldOnlyWhenAsked)
{
    field->becomeFirstResponder();
    delegate->allowEnd = false;
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(field->isEditing());
    // endEditing of a subtree that does not hold the first responder does nothing.
    auto elsewhere = std::make_shared<kit::View>();
    window->addSubview(elsewhere);
    EXPECT_TRUE(elsewhere->endEditing(true));
    EXPECT_TRUE(field->isEditing());

    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(kit::View::currentFirstResponder(), nullptr);
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::KeyboardWillShowNotification, kit::KeyboardWillHideNotification }));

    // Leaving the window gives the role up too.
    delegate->allowEnd = true;
    field->becomeFirstResponder();
    form->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(kit::Keyboard::isShown());
}

TEST_F(TextInputTest, TheClearButtonShowsAsItsModeSaysAndClears)
{
    field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    field->setText("secret");
    EXPECT_TRUE(field->clearButton()->isHidden());
    field->becomeFirstResponder();
    EXPECT_FALSE(field->clearButton()->isHidden());
    runPending();
    EXPECT_EQ(field->clearButton()->frame(), (Rect { 176, 5.5, 19, 19 }));

    delegate->allowClear = false;
    kit::ViewQuery::tap(*field->clearButton());
    EXPECT_EQ(field->text(), "secret");
    delegate->allowClear = true;
    kit::ViewQuery::tap(*field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextInputTest, SecureAndPlaceholderTextShowAsOnScreen)
{
    field->setPlaceholder("password");
    EXPECT_EQ(field->displayedText(), "password");
    field->setSecureTextEntry(true);
    field->setText("ab😀");
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
    field->setClearsOnBeginEditing(true);
    field->becomeFirstResponder();
    EXPECT_EQ(field->text(), "");
}

// A field whose text starts 30 points further in, as a search field does.
class InsetField : public TextField {
public:
    using TextField::TextField;
    Rect textRectForBounds(const Rect& b) const override
    {
        Rect r = TextField::textRectForBounds(b);
        return { r.x() + 30, r.y(), r.width() - 30, r.height() };
    }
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
    EXPECT_EQ(labels[1]->frame(), (Rect { 30, 10, 170, 20 }));
}

// ---- text views ----

class ViewDelegate : public kit::TextViewDelegate {
public:
    std::vector<std::string> log;
    bool allow = true;
    bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& text) override
    {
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
    EXPECT_EQ(view->contentSize().height, 8 + 15 + 8);
    view->setText("hello");
    EXPECT_TRUE(d->log.empty());
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("\n");
    view->insertText("x");
    EXPECT_EQ(take(d->log), (std::vector<std::string> { "change {5,0} \"\\n\"", "didChange hello\n", "change {6,0} \"x\"", "didChange hello\nx" }));
    EXPECT_EQ(view->contentSize().height, 8 + 30 + 8);
    take(notices);
    d->allow = false;
    view->deleteBackward();
    EXPECT_EQ(view->text(), "hello\nx");
    EXPECT_TRUE(notices.empty());
    d->allow = true;
    view->deleteBackward();
    EXPECT_EQ(take(notices), (std::vector<std::string> { kit::TextViewTextDidChangeNotification }));
}

TEST_F(TextInputTest, TheCaretSitsAfterTheTextBeforeIt)
{
    auto view = std::make_shared<TextView>(Rect { 0, 0, 200, 100 });
    view->setFont(kit::Font::systemFontOfSize(12));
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
        view->setFrame({ 0, 0, c.width, 100 });
        view->setText(c.text);
        EXPECT_EQ(view->caretRectForPosition(c.position), c.caret) << c.text << " @" << c.position;
    }
}

}
