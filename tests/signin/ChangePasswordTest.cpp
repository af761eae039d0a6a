/*
 * Exercises the password change screen: when its Done button is enabled, which entries are refused
 * locally, and how the request and its answer are shown. A test opens the screen on the opener's
 * navigation stack, types through the text fields as a keyboard would, and taps Done. Refusals and
 * answers appear as notices, which need time to hide before the screen leaves or the next case
 * starts. The scripted transport counts the requests, which shows both what was held back and what
 * was sent twice.
 */
#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "signin/ChangePasswordViewController.h"
#include "tests/signin/ChangePasswordViewControllerTestApi.h"
#include "tests/signin/SignInTest.h"
#include "ui/NavigationBarButton.h"
#include "ui/TextInputCell.h"

namespace signintest {
namespace {

class ChangePasswordTest : public SignInTest {
protected:
    // Pushes a new screen, so the fields start empty on each call. The accessors below dereference
    // its cells and may be used only after this. A failed ASSERT here leaves open() but not the
    // calling test.
    void open()
    {
        screen = std::make_shared<ChangePasswordViewController>();
        screen->setTitle(kit::localizedString("change_password"));
        navigation().pushViewController(screen, false);
        finish();
        ASSERT_TRUE(screen->originalPasswordCell() && screen->passwordCell1() && screen->passwordCell2());
    }
    kit::TextField& original() { return screen->originalPasswordCell()->textField(); }
    kit::TextField& first() { return screen->passwordCell1()->textField(); }
    kit::TextField& again() { return screen->passwordCell2()->textField(); }
    NavigationBarButton& doneButton() { return ChangePasswordViewControllerTestApi(*screen).doneButton(); }
    // Types the three entries into the fields, as the keyboard does.
    void enter(const std::string& a, const std::string& b, const std::string& c)
    {
        // Inserted text is added to what a field already holds, so this expects empty fields. An
        // empty entry focuses its field and types nothing.
        for (auto [field, text] : { std::pair { &original(), a }, std::pair { &first(), b }, std::pair { &again(), c } }) {
            field->becomeFirstResponder();
            if (!text.empty())
                field->insertText(text);
        }
    }

    std::shared_ptr<ChangePasswordViewController> screen;
};

TEST_F(ChangePasswordTest, DoneIsEnabledWhileAllThreeFieldsHoldText)
{
    open();
    EXPECT_FALSE(doneButton().isEnabled());
    EXPECT_TRUE(original().isSecureTextEntry());
    EXPECT_EQ(original().placeholder(), kit::localizedString("change_password_original"));
    enter("old", "new", "");
    EXPECT_FALSE(doneButton().isEnabled());
    again().insertText(" ");
    EXPECT_TRUE(doneButton().isEnabled()) << "a space counts";
    again().deleteBackward();
    EXPECT_FALSE(doneButton().isEnabled());
    // A newline stands for the keyboard's Done key, which reaches the submit path without the
    // disabled button.
    again().insertText("\n");
    finish();
    EXPECT_EQ(transport->callCount(), 0u) << "the Done key of the last row waits for all three";
}

TEST_F(ChangePasswordTest, TheEntriesAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        // The first row differs only in a capital letter. The second breaks both rules, being
        // mistyped and equal to the old password, and fixes their order: the mismatch is reported
        // first.
        const char *original, *first, *again, *message;
    } cases[] = {
        { "old", "new1", "New1", "change_password_new_again_wrong" },
        { "same", "same", "other", "change_password_new_again_wrong" },
        { "same", "same", "same", "change_password_new_old_same" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        open();
        enter(c.original, c.first, c.again);
        kit::ViewQuery::tap(doneButton());
        finish(0.1);
        EXPECT_TRUE(shows(kit::localizedString(c.message)));
        EXPECT_EQ(transport->callCount(), 0u);
        // Lets the notice disappear, so that the next case cannot find the message of this one.
        advance(2.5);
        navigation().popViewControllerAnimated(false);
        finish();
    }
}

TEST_F(ChangePasswordTest, SendsBothPasswordsEncryptedAndGoesBackAfterTheNotice)
{
    transport->on("change_password", Answer::file("user/change_password").after(1));
    open();
    enter("OldPass", "NewPass", "NewPass");
    kit::ViewQuery::tap(doneButton());
    kit::ViewQuery::tap(doneButton());
    settle();
    // Calls the handler directly, past any state of the button, so the screen itself has to refuse
    // a second request while the first is waiting for its answer.
    screen->doneButtonClick(nullptr);
    settle();
    EXPECT_EQ(callsTo("user/change_password"), 1u) << "one request while it runs";
    auto url = transport->lastCall().url();
    EXPECT_NE(url.find("new_password="), std::string::npos);
    EXPECT_NE(url.find("old_password="), std::string::npos);
    // Neither password may appear in the URL as typed, although both parameters are there.
    EXPECT_EQ(url.find("OldPass"), std::string::npos);
    EXPECT_EQ(url.find("NewPass"), std::string::npos);
    advance(1);
    settle();
    EXPECT_TRUE(shows(kit::localizedString("change_password_success")));
    EXPECT_EQ(navigation().viewControllers().back(), screen) << "goes back once the notice has hidden";
    advance(2);
    finish(1);
    EXPECT_EQ(navigation().viewControllers().back(), opener);
    // The popped screen is still held by the fixture, which is why its fields can be read here.
    EXPECT_EQ(again().text(), "") << "a screen that is left keeps no password";
    EXPECT_EQ(original().text(), "");
}

TEST_F(ChangePasswordTest, AFailureShowsTheErrorAndKeepsTheScreen)
{
    transport->on("change_password", Answer::json(R"({"result":"failure","status":400,"error":"原密码错误"})"));
    open();
    enter("OldPass", "NewPass", "NewPass");
    kit::ViewQuery::tap(doneButton());
    finish();
    EXPECT_TRUE(shows("原密码错误"));
    advance(3);
    finish();
    EXPECT_EQ(navigation().viewControllers().back(), screen);
    // The entries survive the failure, so the second tap sends again without any retyping.
    EXPECT_EQ(first().text(), "NewPass");
    kit::ViewQuery::tap(doneButton());
    finish();
    EXPECT_EQ(callsTo("user/change_password"), 2u) << "a new try after the answer";
}

}
}
