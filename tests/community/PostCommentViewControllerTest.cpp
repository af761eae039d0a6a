// The two comment editors (a match's, a news post's) on scripted answers.
#include "community/BasePostCommentViewController.h"
#include "community/CommunityScreens.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceComment.h"
#include "tests/support/FormFields.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// Picks the editor a case drives. The fixture turns it into an opener and a request path, and the
// tests into the id field, notification and notice time they expect.
enum class Kind {
    Race,
    News,
};

const char* name(Kind kind)
{
    return kind == Kind::Race ? "match editor" : "news editor";
}

// Comment 501 by 2002 青柳 (race/comment.json), its text "Nice call!".
std::shared_ptr<ResComment> answered()
{
    // Both editors get this match comment as the one replied to, since they take any ResComment.
    // Each call builds a new object.
    return ResRaceComment::initWithDictionary(*testsupport::answerPart("race/comment", "/comments/2", { { "/comment", R"("Nice call!")" } }));
}

// Puts a logged-in user on a root screen, pushes an editor over it and records the reload
// notifications in the order they are posted. The tests act through the text view and the send
// button, and move time on by hand with advance.
class PostCommentTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Looping tests expect an empty record at the start of each case, and nothing else clears
        // it.
        posted.clear();
        NetworkManager::manager().setSession(makeSession("1001"));
        root = std::make_shared<BaseHudViewController>();
        ScreenTest::open(root);
        for (const char* notification : { NotificationRefreshRaceCommentsList, NotificationRefreshNewsCommentsList })
            tokens.push_back(kit::NotificationCenter::defaultCenter().addObserver(this, notification, nullptr, [this](const kit::Notification& n) { posted.push_back(n.name); }));
    }
    void TearDown() override
    {
        // The observers capture this fixture, so they go first, before the base class takes the
        // screens down.
        tokens.clear();
        ScreenTest::TearDown();
    }
    // Opens the editor as the other areas do, through the community's opener.
    void open(Kind kind, std::shared_ptr<ResComment> replyTo = nullptr)
    {
        CommunityScreens screens;
        auto& navigation = *root->navigationController();
        if (kind == Kind::Race)
            screens.openPostRaceComment(navigation, ResRace::initWithDictionary(*testsupport::answerPart("race/view", "/race")), replyTo);
        else
            screens.openPostNewsComment(navigation, ResNews::initWithDictionary(*testsupport::answerPart("dongtai/hot", "/dongtai/0", { { "/id", R"("77")" } })), replyTo);
        // The opener hands nothing back here, so the editor is read from the top of the stack. The
        // cast gives null for any other kind of screen, which the assertion below catches.
        editor = std::dynamic_pointer_cast<BasePostCommentViewController>(navigation.viewControllers().back());
        keep(editor);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->replyToComment(), replyTo);
        // Lets the push run to its end, so that tests start with the editor settled.
        advance(0.35);
        runPending();
    }
    UIPlaceHolderTextView& textView() { return editor->textViewInputView()->textView(); }
    // The bar item wraps a custom view, and the cast relies on that view being a Button.
    kit::Button& send() { return static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView()); }
    // Goes through insertText, as typing does, so the limit and the send button's state are
    // exercised. The text lands at the selection and replaces what is selected.
    void type(const std::string& text)
    {
        textView().becomeFirstResponder();
        textView().insertText(text);
    }
    kit::ViewController* top() { return root->navigationController()->topViewController(); }
    std::string hudText() { return ScreenTest::hudText(*editor); }
    const char* path(Kind kind) { return kind == Kind::Race ? "race/comment" : "dongtai/comment"; }

    std::shared_ptr<BaseHudViewController> root;
    // A strong hold, so tests can still look at the editor after it is popped. The test of an
    // editor left early has to release it by hand.
    std::shared_ptr<BasePostCommentViewController> editor;
    std::vector<kit::ObserverToken> tokens;
    std::vector<std::string> posted;
};

TEST_F(PostCommentTest, ANewCommentAndAReplyOpenWithTheKeyboardUpAndSendDisabled)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (bool reply : { false, true }) {
            SCOPED_TRACE(std::string(name(kind)) + (reply ? ", reply" : ", new"));
            open(kind, reply ? answered() : nullptr);
            EXPECT_EQ(editor->title(), kit::localizedString("post_comments"));
            // A reply names its target as author and text in the placeholder, so the text itself
            // stays empty and send stays disabled; a new comment has no placeholder.
            EXPECT_EQ(textView().placeholder(), reply ? kit::localizedString("reply") + "@青柳:Nice call!" : "");
            EXPECT_TRUE(textView().isFirstResponder());
            EXPECT_FALSE(send().isEnabled());
            EXPECT_EQ(editor->textViewInputView()->frame(), editor->view()->bounds());
            freshCase();
        }
    }
}

// The limit's rule is TextInputRules' own (TextInputRulesTest); here that each editor applies it
// with 500 units, counted on the text an edit leaves.
TEST_F(PostCommentTest, TheLimitOf500CountsTheTextAnEditLeaves)
{
    // 10 + 5 + 485 = 500 units, the same length as the text before the edit.
    const std::string atTheLimit = std::string(10, 'x') + "abcde" + std::string(485, 'x');
    for (Kind kind : { Kind::Race, Kind::News }) {
        SCOPED_TRACE(name(kind));
        open(kind);
        textView().setText(std::string(500, 'x'));
        // Selects five units in the middle. Replacing them leaves 500 - 5 + 5 = 500, which is
        // allowed; a rule that added the new text to the old length would count 505 and refuse it.
        textView().setSelectedRange({ 10, 5 });
        textView().insertText("abcde");
        EXPECT_EQ(textView().text(), atTheLimit) << "five over five at the limit";
        // Nothing is selected now, so this would leave 501 units and must change nothing.
        textView().insertText("a");
        EXPECT_EQ(textView().text(), atTheLimit) << "one more at the limit";
        freshCase();
    }
}

// What counts as blank is TextInputRules' own (TextInputRulesTest); here that send asks it.
TEST_F(PostCommentTest, SendIsEnabledByMoreThanBlanks)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        SCOPED_TRACE(name(kind));
        // The news run opens as a reply and the match run as a new comment, so both forms are
        // covered without a second loop.
        open(kind, kind == Kind::News ? answered() : nullptr);
        // An ideographic space and a line break: blank, though neither is an ASCII space.
        type("\u3000\n");
        EXPECT_FALSE(send().isEnabled());
        type("a");
        EXPECT_TRUE(send().isEnabled());
        // Takes the "a" away again. The text is not empty but blank once more, so the button must
        // follow each edit both ways.
        textView().deleteBackward();
        EXPECT_FALSE(send().isEnabled());
        freshCase();
    }
}

TEST_F(PostCommentTest, ASentCommentGoesAsTypedReloadsTheListsAtOnceAndClosesAfterTheNotice)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (bool reply : { false, true }) {
            SCOPED_TRACE(std::string(name(kind)) + (reply ? ", reply" : ", new"));
            // The half-second delay leaves a gap between tap and answer in which the waiting state
            // can be checked.
            transport->on(path(kind), Answer::json(R"({"result":"ok"})").after(0.5));
            open(kind, reply ? answered() : nullptr);
            type(" a b ");
            ASSERT_TRUE(kit::ViewQuery::tap(send()));
            // Disabled while the request is under way, so a second tap cannot send the comment
            // twice.
            EXPECT_FALSE(send().isEnabled());
            EXPECT_FALSE(textView().isFirstResponder());
            const auto call = transport->lastCall();
            EXPECT_EQ(call.method(), "POST");
            auto sent = testsupport::formFields(call.bodyText());
            // The spaces at both ends are kept: blanks decide whether sending is allowed, but are
            // not trimmed from what is sent.
            EXPECT_EQ(sent["comment"], " a b ");
            EXPECT_EQ(sent[kind == Kind::Race ? "race_id" : "dongtai_id"], kind == Kind::Race ? "1001" : "77");
            // A new comment leaves the field out altogether instead of sending it empty. It is
            // counted before it is read, because reading a missing key with [] would add it.
            EXPECT_EQ(sent.count("reply_to"), reply ? 1u : 0u);
            if (reply) {
                EXPECT_EQ(sent["reply_to"], "501");
            }
            EXPECT_TRUE(posted.empty());

            advance(0.5);
            settle();
            // The lists are told as soon as the server has the comment, before the notice goes.
            EXPECT_EQ(posted, std::vector<std::string> { kind == Kind::Race ? NotificationRefreshRaceCommentsList : NotificationRefreshNewsCommentsList });
            EXPECT_EQ(hudText(), kit::localizedString("comment_success"));
            EXPECT_EQ(top(), editor.get());
            // The two editors keep the notice up for different times. The check at 0.1 s before
            // the end (1.9 s or 0.4 s) finds the editor still there; one more second passes either
            // limit, and 0.35 s covers the pop.
            const double notice = kind == Kind::Race ? 2.0 : 0.5;
            advance(notice - 0.1);
            EXPECT_EQ(top(), editor.get());
            advance(1);
            advance(0.35);
            EXPECT_EQ(top(), root.get());
            // Closing must not tell the lists a second time.
            EXPECT_EQ(posted.size(), 1u);
            freshCase();
        }
    }
}

TEST_F(PostCommentTest, AnEditorLeftBeforeTheAnswerStillReloadsTheLists)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        SCOPED_TRACE(name(kind));
        // The answer takes 1 s, longer than the 0.35 s pop, so it arrives when the editor is
        // already gone.
        transport->on(path(kind), Answer::json(R"({"result":"ok"})").after(1));
        open(kind);
        type("gone");
        ASSERT_TRUE(kit::ViewQuery::tap(send()));
        root->navigationController()->popViewControllerAnimated(true);
        advance(0.35);
        EXPECT_EQ(top(), root.get());
        // The request holds the editor weakly: it goes at once, and the request tells the lists.
        std::weak_ptr<BasePostCommentViewController> left = editor;
        // Drops the last strong hold. If the request or the navigation still owned the editor, the
        // weak pointer would not have expired.
        editor.reset();
        EXPECT_TRUE(left.expired());
        advance(1);
        settle();
        EXPECT_EQ(posted.size(), 1u);
        // Longer than the longest notice of 2 s, so a delayed close left over from the editor
        // would have run by now and shown in the stack.
        advance(3);
        EXPECT_EQ(top(), root.get());
        freshCase();
    }
}

TEST_F(PostCommentTest, AFailedSendShowsItsMessageAndKeepsTheText)
{
    // The server's own error text is what the user must see, and no list is told to reload.
    transport->on("race/comment", Answer::json(R"({"result":"failure","status":500,"error":"评论太频繁"})"));
    open(Kind::Race);
    type("keep me");
    ASSERT_TRUE(kit::ViewQuery::tap(send()));
    settle();
    EXPECT_EQ(hudText(), "评论太频繁");
    EXPECT_EQ(textView().text(), "keep me");
    EXPECT_TRUE(posted.empty());
    // Once the message has gone, the comment can be sent again.
    advance(2.5);
    EXPECT_EQ(top(), editor.get());
    EXPECT_TRUE(send().isEnabled());
    // The second tap must reach the server, which the count of two calls proves; an enabled look
    // alone would not.
    EXPECT_TRUE(kit::ViewQuery::tap(send()));
    EXPECT_EQ(callsTo("race/comment"), 2u);
}

TEST_F(PostCommentTest, SendingAppliesTheLoginAndBoundMobileGatesItself)
{
    struct Case {
        const char* name;
        std::shared_ptr<ResUserSession> session;
        bool alert;
        const char* opened;
    };
    // A null session stands for a logged-out user. A mobile of "undefined" counts as none, and
    // leads to an alert instead of another screen.
    const Case cases[] = {
        { "logged out meanwhile", nullptr, false, "login" },
        { "no mobile", makeSession("1001", { { "/mobile", "undefined" } }), true, nullptr },
    };
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ": " + c.name);
            open(kind);
            type("hello");
            // The session changes only after the editor is open and the text typed, so a check
            // made on opening cannot satisfy this; the tap itself has to check.
            NetworkManager::manager().setSession(c.session);
            ASSERT_TRUE(kit::ViewQuery::tap(send()));
            settle();
            EXPECT_EQ(callsTo(path(kind)), 0u);
            EXPECT_EQ(kit::AlertView::visibleAlertViews().size(), c.alert ? 1u : 0u);
            if (c.opened) {
                EXPECT_EQ(openers->opened, std::vector<std::string> { c.opened });
            }
            // Nothing was sent, so the user can tap again after logging in or binding a mobile.
            EXPECT_TRUE(send().isEnabled());
            freshCase();
        }
    }
}

}
