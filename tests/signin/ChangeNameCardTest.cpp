/*
 * Drives the card that asks a user with an unverified name to choose another, from the flagged
 * session to the rename or the logout. Setting such a session on NetworkManager reaches the
 * registered presenter, which creates the card at once and puts it on screen half a second later.
 * Submitting goes through a local check and then the scripted transport; closing the card ends the
 * session. Layout and keyboard tests use a card of their own without the presenter. Time moves
 * only when a test advances it, so the checks between two steps see the intermediate state.
 */
#include "kit/base/Format.h"
#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "service/KeyChainHelper.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "signin/ChangeNameCardPresenter.h"
#include "signin/ChangeNamePresentView.h"
#include "tests/signin/SignInTest.h"
#include "tests/support/TestHooks.h"
#include "ui/LargeClickZoneButton.h"

namespace signintest {
namespace {

// The name is pasted between quotes into raw JSON, so it must hold no quote or backslash. The flag
// becomes /username_not_verified, which is what makes the presenter show a card.
std::shared_ptr<ResUserSession> sessionNamed(const std::string& name, bool flagged)
{
    return testsupport::ScreenTest::makeSession("5001",
        { { "/username", "\"" + name + "\"" }, { "/username_not_verified", flagged ? "true" : "false" }, { "/mobile", R"("13700137000")" }, { "/coin", "undefined" }, { "/access", R"({"token":"T5","secret":"S5","expires":1900000000})" } });
}

class ChangeNameCardTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        presenter = std::make_shared<ChangeNameCardPresenter>();
        // The presenter has to be registered before a test sets a session, or the flagged session
        // would find nobody to show its card.
        NetworkManager::manager().setChangeUserNamePresenter(presenter);
        notificationCount = 0;
        photoObserver = kit::NotificationCenter::defaultCenter().addObserver(nullptr, NotificationPhotoDidUpdated, nullptr, [this](const kit::Notification&) { ++notificationCount; });
        logoutObserver = kit::NotificationCenter::defaultCenter().addObserver(nullptr, kNotificationLogout, nullptr, [this](const kit::Notification&) { ++logouts; });
    }
    // A flagged session made current, and its card on screen.
    std::shared_ptr<ChangeNamePresentView> flaggedCard(const std::string& name = "user_8f3a")
    {
        NetworkManager::manager().setSession(sessionNamed(name, true));
        auto card = presenter->changeNamePresentView();
        // Half a second is the presenter's delay, so the card returned here is already in the
        // window.
        advance(0.5);
        runPending();
        return card;
    }
    // A card on its own, presented in the window and laid out.
    std::shared_ptr<ChangeNamePresentView> looseCard(const std::string& name)
    {
        auto card = std::make_shared<ChangeNamePresentView>();
        card->setUserName(name);
        card->presentAnimated(false);
        card->layoutIfNeeded();
        return card;
    }
    // Puts the text straight into the field and taps the button. Neither time nor the transport is
    // moved on, so the caller sees the state right after the tap.
    void submit(ChangeNamePresentView& card, const std::string& name)
    {
        card.textField().setText(name);
        kit::ViewQuery::tap(card.submitButton());
    }

    std::shared_ptr<ChangeNameCardPresenter> presenter;
    kit::ObserverToken photoObserver;
    kit::ObserverToken logoutObserver;
    // Counts photo-updated notifications, which a successful rename posts as well.
    int notificationCount = 0;
    int logouts = 0;
};

// Checks the vertical chain of the panel: close button, title, field, submit button, with the
// panel's height derived from the last of them. For example, a submit button ending at y 200 gives
// a panel 210 high.
TEST_F(ChangeNameCardTest, TheTitleFollowsTheErrorLineAndThePanelStaysCentred)
{
    auto card = looseCard("user_8f3a");
    EXPECT_EQ(card->titleLabel().text(), kit::format(kit::localizedString("change_name_tips"), { "user_8f3a" }));
    EXPECT_EQ(card->textField().placeholder(), kit::localizedString("new_user_name"));
    auto& panel = card->contentView();
    auto close = card->closeButton().frame();
    // The panel is 250 wide, so a right edge at 240 leaves a margin of 10. The title's limit of
    // 230 is the same width less 10 on both sides.
    EXPECT_EQ(close.maxX(), 240);
    EXPECT_EQ(close.y(), 10);
    EXPECT_EQ(card->titleLabel().frame().y(), close.maxY() + 18);
    EXPECT_LE(card->titleLabel().frame().width(), 230);
    EXPECT_EQ(card->submitButton().frame().y(), card->textFieldContent().frame().maxY() + 18);
    EXPECT_EQ(panel.frame().height(), card->submitButton().frame().maxY() + 10);
    EXPECT_EQ(panel.frame().width(), 250);
    EXPECT_EQ(panel.frame().midY(), 568.0 / 2);
    // Kept to prove below that removing an error brings back exactly the first height.
    double plainHeight = panel.frame().height();

    struct Case {
        std::optional<std::string> error;
        // True when the title hangs from the error line, false when it hangs from the close
        // button. An empty string still counts as an error; only nullopt removes the line. The
        // nullopt row comes last so that it follows a layout that had an error.
        bool below;
    } cases[] = { { "用户名已被占用", true }, { "", true }, { std::nullopt, false } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.error.value_or("(none)"));
        card->setErrorString(c.error);
        // The frames read next are stale until the layout has run.
        card->layoutIfNeeded();
        auto error = card->errorLabel().frame();
        if (c.below) {
            EXPECT_EQ(error.origin, (kit::Point { 10, 10 }));
            EXPECT_EQ(card->titleLabel().frame().y(), error.maxY() + 10);
        } else {
            EXPECT_EQ(card->titleLabel().frame().y(), card->closeButton().frame().maxY() + 18);
            EXPECT_EQ(panel.frame().height(), plainHeight);
        }
        EXPECT_EQ(panel.frame().height(), card->submitButton().frame().maxY() + 10);
        // A changed height must be split evenly above and below, keeping the middle at 284 in the
        // 568 high window.
        EXPECT_EQ(panel.frame().midY(), 568.0 / 2) << "centred again";
    }
}

TEST_F(ChangeNameCardTest, ALongNameWrapsWithinTheCard)
{
    auto card = looseCard("a_generated_user_name_that_goes_on_and_on_and_on");
    // The limit is 28.125, one and a half times 18.75, so a single line of that height cannot
    // pass.
    EXPECT_GT(card->titleLabel().frame().height(), 15 * 1.25 * 1.5) << "several lines";
    EXPECT_LE(card->titleLabel().frame().width(), 230);
}

TEST_F(ChangeNameCardTest, ThePanelSitsOnTheKeyboardWhileItIsUp)
{
    auto card = looseCard("user_8f3a");
    // The frame before any keyboard notice, to which the panel must return exactly.
    auto rest = card->contentView().frame();
    // The keyboard's top is at 300 and 300 + 268 = 568, the window's bottom. The panel's lower
    // edge has to land on that top.
    kit::Keyboard::postShow(kit::Rect { 0, 300, 320, 268 });
    EXPECT_TRUE(kit::Keyboard::isShown());
    // The notice's frame change comes before its will-show and is ignored; the will-show moves the panel.
    EXPECT_EQ(card->contentView().frame().maxY(), 300);
    EXPECT_FALSE(card->keyboardHidden());
    // A lower keyboard while one is already up: its top is at 352, and the panel comes down by 52
    // to meet it.
    kit::Keyboard::postShow(kit::Rect { 0, 352, 320, 216 });
    EXPECT_EQ(card->contentView().frame().maxY(), 352) << "the frame change follows; the second will-show does not move it again";
    kit::Keyboard::postHide();
    EXPECT_EQ(card->contentView().frame(), rest);
    EXPECT_TRUE(card->keyboardHidden());
    // Posted by hand, without a will-show, with a keyboard top at 100. A panel that followed it
    // would jump although no keyboard is up.
    kit::NotificationCenter::defaultCenter().post(kit::KeyboardWillChangeFrameNotification, nullptr, kit::KeyboardInfo { {}, { 0, 100, 320, 468 }, 0.25, 7 });
    EXPECT_EQ(card->contentView().frame(), rest) << "a frame change while the keyboard is down";
}

TEST_F(ChangeNameCardTest, AFlaggedSessionGetsOneCardHalfASecondLater)
{
    NetworkManager::manager().setSession(sessionNamed("zhangwei", false));
    EXPECT_FALSE(presenter->hasChangeNameCard());

    NetworkManager::manager().setSession(sessionNamed("user_8f3a", true));
    auto card = presenter->changeNamePresentView();
    ASSERT_TRUE(card);
    // 0.49 s is just short of the delay of 0.5 s, so the card exists but is in no window.
    advance(0.49);
    EXPECT_FALSE(card->window());
    // The same flagged session set again during the wait must neither create another card nor
    // restart the delay: the remaining 0.01 s still brings up the first card.
    NetworkManager::manager().setSession(sessionNamed("user_8f3a", true));
    EXPECT_EQ(presenter->changeNamePresentView(), card) << "no second card";
    advance(0.01);
    runPending();
    EXPECT_EQ(card->window(), window.get());
    EXPECT_TRUE(card->isPresented());

    kit::ViewQuery::tapAt(*window, { 5, 5 });
    advance(0.3);
    EXPECT_TRUE(card->window()) << "a tap on the glass leaves it up";
}

TEST_F(ChangeNameCardTest, SubmittingChecksTheNameThenRenames)
{
    auto card = flaggedCard("user_8f3a");
    ASSERT_TRUE(card);
    submit(*card, "");
    EXPECT_TRUE(card->submitButton().isUserInteractionEnabled()) << "an empty field is ignored";

    // Sends the name the user already has. The controls lock at once, while the verdict comes only
    // after 0.25 s and without a request.
    submit(*card, "user_8f3a");
    EXPECT_FALSE(card->submitButton().isUserInteractionEnabled());
    EXPECT_FALSE(card->closeButton().isUserInteractionEnabled());
    advance(0.25);
    settle();
    EXPECT_EQ(card->errorString(), kit::localizedString("username_same"));
    EXPECT_EQ(transport->callCount(), 0u);
    EXPECT_TRUE(card->submitButton().isUserInteractionEnabled());

    // The answer is held back for a second, which leaves time to look at the card while the
    // request runs.
    transport->on("change_username", Answer::file("user/change_username").after(1));
    submit(*card, "LiHua");
    // The same 0.25 s passes before the request goes out; the indicator then replaces the button's
    // title.
    advance(0.25);
    settle();
    EXPECT_NE(transport->lastCall().url().find("/v1/user/change_username?"), std::string::npos);
    EXPECT_NE(transport->lastCall().url().find("username=LiHua"), std::string::npos);
    EXPECT_TRUE(card->indicatorView().isAnimating());
    EXPECT_FALSE(card->submitButton().titleForState(kit::ControlStateNormal));
    // Setting the session may already have posted notifications, so the rename is measured as a
    // difference of one.
    int before = notificationCount;
    advance(1);
    finish();
    EXPECT_EQ(NetworkManager::manager().session()->userName(), "LiHua");
    EXPECT_EQ(notificationCount, before + 1);
    EXPECT_FALSE(card->window());
    EXPECT_FALSE(presenter->hasChangeNameCard());
    EXPECT_EQ(card->submitButton().titleForState(kit::ControlStateNormal), kit::localizedString("submit"));
    // The stored session carries the new name.
    kit::TestHooks::resetNetworkManager();
    // The manager has been reset, so the name read next can only come from storage and not from
    // the session changed in memory.
    NetworkManager::manager().loadSession();
    EXPECT_EQ(NetworkManager::manager().session()->userName(), "LiHua");
}

TEST_F(ChangeNameCardTest, AFailedRenameShowsTheErrorOnTheCard)
{
    // The server refuses the name. Its error text must reach the card unchanged.
    transport->on("change_username", Answer::json(R"({"result":"failure","status":400,"error":"用户名已被占用"})"));
    auto card = flaggedCard();
    submit(*card, "LiHua");
    finish();
    EXPECT_EQ(card->errorString(), "用户名已被占用");
    EXPECT_TRUE(card->window());
    EXPECT_FALSE(card->indicatorView().isAnimating());
    // The card stays usable after a failure: the controls are unlocked and the session keeps its
    // old name, so the user can try another or close.
    EXPECT_TRUE(card->closeButton().isUserInteractionEnabled());
    EXPECT_EQ(NetworkManager::manager().session()->userName(), "user_8f3a");
}

TEST_F(ChangeNameCardTest, ClosingTheCardLogsOut)
{
    auto card = flaggedCard();
    kit::ViewQuery::tap(card->closeButton());
    // The session, its stored copy and the logout notification are settled by the tap itself,
    // before time moves. Only the card's departure needs finish().
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(KeyChainHelper::load(KeyChainHelper::SessionKey));
    finish();
    EXPECT_FALSE(card->window());
    EXPECT_FALSE(presenter->hasChangeNameCard());
}

TEST_F(ChangeNameCardTest, ALogoutFromElsewhereLetsALaterSessionHaveItsCard)
{
    struct Case {
        const char* name;
        // Seconds from the flagged session to the logout. With a delay of 0.5 s, 0.6 finds the
        // card on screen and 0.2 finds it still waiting.
        double loggedOutAfter;
    } cases[] = { { "shown", 0.6 }, { "still pending", 0.2 } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManager::manager().setSession(sessionNamed("user_8f3a", true));
        auto first = presenter->changeNamePresentView();
        advance(c.loggedOutAfter);
        NetworkManager::manager().setSession(nullptr);
        // A full second carries the pending case past the moment at which its card would have
        // appeared, so the check also proves that it did not turn up late.
        finish(1);
        EXPECT_FALSE(first->window()) << "the card closed itself";
        EXPECT_FALSE(presenter->hasChangeNameCard()) << "and was forgotten";

        auto second = flaggedCard("user_77aa");
        ASSERT_TRUE(second);
        // The first card is still held by this test, so a different pointer means that the
        // presenter really made a new one.
        EXPECT_NE(second, first);
        EXPECT_TRUE(second->window());
        NetworkManager::manager().setSession(nullptr);
        finish(1);
    }
}

}
}
