/*
 * Drives the feedback screen by typing and tapping on its real views, while a scripted transport
 * answers the requests and the test moves the clock; one last test measures the about page. Each
 * case starts on a bare root screen that open() pushes the feedback screen over, so going back
 * after a send shows as the root being on top again. Answers are scripted before the tap that
 * sends, then settle() and advance() bring the answer and the timed notices. The table test also
 * calls TearDown and SetUp itself between its rows.
 */
#include "profile/FeedbackViewController.h"
#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ProgressHud.h"
#include "profile/AboutUsView.h"
#include "profile/AboutUsViewController.h"
#include "service/NetworkManager.h"
#include "tests/profile/AboutUsViewControllerTestApi.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

namespace {

using Answer = kit::ScriptedTransport::Answer;

class FeedbackViewControllerTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        NetworkManager::manager().setSession(makeSession("1001"));
        root = std::make_shared<BaseHudViewController>();
        show(root);
    }
    // Open calls are ended and the clock run on for 3 seconds while the screen and the session are
    // still there, so nothing late arrives once they have been dropped.
    void TearDown() override
    {
        transport->cancelOpenCalls();
        settle();
        advance(3);
        feedback.reset();
        window->setRootViewController(nullptr);
        root.reset();
        NetworkManager::manager().setSession(nullptr);
        ScreenTest::TearDown();
    }
    // The push is animated, so the clock goes 0.35 seconds on and pending work is run before a
    // test looks at the keyboard or the button.
    void open()
    {
        feedback = std::make_shared<FeedbackViewController>();
        root->navigationController()->pushViewController(feedback, true);
        advance(0.35);
        runPending();
    }
    UIPlaceHolderTextView& textView() { return feedback->textViewInputView()->textView(); }
    // The cast is unchecked: it relies on the screen setting a right bar item whose custom view is
    // a kit::Button.
    kit::Button& submit() { return static_cast<kit::Button&>(*feedback->navigationItem().rightBarButtonItem()->customView()); }
    kit::ViewController* top() { return root->navigationController()->topViewController(); }
    // Empty when there is no HUD or it is hidden. The details text is used only when the label has
    // no value; a label set to "" still wins.
    std::string hudText()
    {
        const auto& hud = feedback->hud();
        if (!hud || hud->isHidden())
            return {};
        return hud->labelText().value_or(hud->detailsLabelText().value_or(""));
    }

    std::shared_ptr<BaseHudViewController> root;
    std::shared_ptr<FeedbackViewController> feedback;
};

TEST_F(FeedbackViewControllerTest, OpensWithTheKeyboardUpAndSubmitEnabledByMoreThanBlanks)
{
    open();
    EXPECT_EQ(feedback->title(), kit::localizedString("setting_feedback"));
    EXPECT_EQ(textView().placeholder(), kit::localizedString("feedback_tips"));
    EXPECT_EQ(submit().titleForState(kit::ControlStateNormal), kit::localizedString("submit"));
    EXPECT_TRUE(textView().isFirstResponder());
    EXPECT_FALSE(submit().isEnabled());
    // What counts as blank is TextInputRules' own (TextInputRulesTest); here that submit asks it.
    textView().insertText("\u3000\n");
    EXPECT_FALSE(submit().isEnabled());
    textView().insertText("x");
    EXPECT_TRUE(submit().isEnabled());
    // Takes the x away and leaves the two blanks, so the button has to follow deletions as well as
    // insertions.
    textView().deleteBackward();
    EXPECT_FALSE(submit().isEnabled());
}

// The limit's rule is TextInputRules' own (TextInputRulesTest); here that the screen applies it
// with 2000 units, counted on the text an edit leaves.
TEST_F(FeedbackViewControllerTest, TheLimitOf2000UnitsCountsTheTextAnEditLeaves)
{
    open();
    // 100 + 15 + 1885 = 2000 units, with the a's exactly where the selection below lies.
    const std::string atTheLimit = std::string(100, 'x') + std::string(15, 'a') + std::string(1885, 'x');
    textView().setText(std::string(2000, 'x'));
    textView().setSelectedRange({ 100, 15 });
    // The edit leaves 2000 - 15 + 15 = 2000 units and must pass; a count that ignored the replaced
    // selection would see 2015 and refuse it.
    textView().insertText(std::string(15, 'a'));
    EXPECT_EQ(textView().text(), atTheLimit) << "15 over 15 at the limit";
    textView().insertText("a");
    EXPECT_EQ(textView().text(), atTheLimit) << "one more at the limit";
}

TEST_F(FeedbackViewControllerTest, TheTextGoesAsTypedAndTheScreenGoesBackOrStaysWithIt)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer; // none: the answer file
        bool sent;
        std::string notice;
    };
    const Case cases[] = {
        { "accepted", std::nullopt, true, kit::localizedString("submit_success") },
        { "refused", Answer::file("user/feedback@refused"), false, "反馈内容太长" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            transport->on("user/feedback", *c.answer);
        open();
        textView().insertText("  Great app\n");
        ASSERT_TRUE(kit::ViewQuery::tap(submit()));
        EXPECT_FALSE(submit().isEnabled()) << "not sent twice";
        EXPECT_FALSE(textView().isFirstResponder());
        ASSERT_EQ(callsTo("user/feedback"), 1u);
        const auto call = transport->lastCall();
        EXPECT_EQ(call.method(), "POST");
        // Both leading spaces (%20%20) and the final newline (%0A) are in the body, so the text
        // isn't trimmed before it is sent.
        EXPECT_NE(call.bodyText().find("content=%20%20Great%20app%0A"), std::string::npos) << call.bodyText();
        settle();
        EXPECT_EQ(hudText(), c.notice);
        advance(1.0);
        EXPECT_EQ(top(), feedback.get()) << "the notice shows first";
        // 2.5 seconds after the answer in all, by which time the notice has hidden and a
        // successful send has popped the screen.
        advance(1.5);
        if (c.sent) {
            EXPECT_EQ(top(), root.get()) << "back once the notice has hidden";
        } else {
            EXPECT_EQ(top(), feedback.get());
            EXPECT_TRUE(submit().isEnabled());
            EXPECT_EQ(textView().text(), "  Great app\n");
        }
        // A new fixture for the next row: the check for exactly one call needs a fresh transport.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(FeedbackViewControllerTest, ALateAnswerFindsNoScreenLeft)
{
    // Held back so that the request is still out when the screen is popped.
    transport->on("user/feedback", Answer::file("user/feedback").after(1));
    open();
    textView().insertText("hello");
    ASSERT_TRUE(kit::ViewQuery::tap(submit()));
    std::weak_ptr<FeedbackViewController> left = feedback;
    root->navigationController()->popViewControllerAnimated(false);
    // The fixture's own reference has to go too, or the weak pointer below could never expire.
    feedback.reset();
    advance(2);
    settle();
    // Longer than the 2.5 seconds in which a successful send goes back, so a pop still waiting
    // would have happened by now.
    advance(3);
    EXPECT_TRUE(left.expired()) << "released once the request has ended";
    EXPECT_EQ(top(), root.get()) << "nothing pops the screen below";
}

TEST_F(FeedbackViewControllerTest, TheAboutPageShowsTheAppsNameAndVersionCentred)
{
    auto about = std::make_shared<AboutUsViewController>();
    root->navigationController()->pushViewController(about, false);
    window->layoutIfNeeded();
    auto& view = AboutUsViewControllerTestApi(*about).aboutUsView();
    EXPECT_EQ(view.nameLabel().text(), "Kaxolin");
    EXPECT_EQ(view.versionLabel().text(), kit::localizedString("version") + " " + KAXOLIN_VERSION);
    const double centre = view.bounds().width() / 2;
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (kit::View* element : { static_cast<kit::View*>(&view.iconImageView()), static_cast<kit::View*>(&view.nameLabel()), static_cast<kit::View*>(&view.versionLabel()),
             static_cast<kit::View*>(&view.tipsLabel()), static_cast<kit::View*>(&view.copyrightLabel()) })
        EXPECT_DOUBLE_EQ(element->frame().midX(), centre);
    EXPECT_EQ(view.iconImageView().frame().minY(), 55);
    EXPECT_EQ(view.nameLabel().frame().minY(), view.iconImageView().frame().maxY() + 20);
    EXPECT_EQ(view.versionLabel().frame().minY(), view.nameLabel().frame().maxY() + 5);
    EXPECT_EQ(view.copyrightLabel().frame().maxY(), view.bounds().height() - 15);
    EXPECT_DOUBLE_EQ(view.tipsLabel().frame().maxY(), (view.versionLabel().frame().maxY() + view.copyrightLabel().frame().minY()) / 2);
    EXPECT_LE(view.tipsLabel().frame().width(), view.bounds().width());
}

}
