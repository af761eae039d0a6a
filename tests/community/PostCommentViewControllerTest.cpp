// The two comment editors (a match's, a news post's) on scripted answers.
#include "community/BasePostCommentViewController.h"
#include "community/CommunityScreens.h"

#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/EditableText.h"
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
    return ResRaceComment::initWithDictionary(*testsupport::answerPart("race/comment", "/comments/2", { { "/comment", R"("Nice call!")" } }));
}

class PostCommentTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        posted.clear();
        NetworkManager::manager().setSession(makeSession("1001"));
        root = std::make_shared<BaseHudViewController>();
        ScreenTest::open(root);
        for (const char* notification : { NotificationRefreshRaceCommentsList, NotificationRefreshNewsCommentsList })
            tokens.push_back(kit::NotificationCenter::defaultCenter().addObserver(this, notification, nullptr, [this](const kit::Notification& n) { posted.push_back(n.name); }));
    }
    void TearDown() override
    {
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
        editor = std::dynamic_pointer_cast<BasePostCommentViewController>(navigation.viewControllers().back());
        keep(editor);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->replyToComment(), replyTo);
        advance(0.35);
        runPending();
    }
    UIPlaceHolderTextView& textView() { return editor->textViewInputView()->textView(); }
    kit::Button& send() { return static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView()); }
    void type(const std::string& text)
    {
        textView().becomeFirstResponder();
        textView().insertText(text);
    }
    kit::ViewController* top() { return root->navigationController()->topViewController(); }
    std::string hudText() { return ScreenTest::hudText(*editor); }
    const char* path(Kind kind) { return kind == Kind::Race ? "race/comment" : "dongtai/comment"; }

    std::shared_ptr<BaseHudViewController> root;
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
            EXPECT_EQ(textView().placeholder(), reply ? kit::localizedString("reply") + "@青柳:Nice call!" : "");
            EXPECT_TRUE(textView().isFirstResponder());
            EXPECT_FALSE(send().isEnabled());
            EXPECT_EQ(editor->textViewInputView()->frame(), editor->view()->bounds());
            freshCase();
        }
    }
}

TEST_F(PostCommentTest, TheLimitCountsTheTextAnEditLeaves)
{
    const std::string full(500, 'x');
    const std::string nearly(499, 'x');
    struct Case {
        const char* name;
        std::string text;
        kit::TextRange selection;
        const char* typed; // none: delete backward
        long lengthAfter;
    };
    const Case cases[] = {
        { "one more at 500", full, { 500, 0 }, "a", 500 },
        { "a word replaced by one letter at 500", full, { 10, 5 }, "a", 496 },
        { "a letter replaced by two at 500", full, { 10, 1 }, "ab", 500 },
        { "delete at 500", full, { 500, 0 }, nullptr, 499 },
        { "a paste of two at 499 is refused whole", nearly, { 499, 0 }, "ab", 499 },
        { "a character of two units at 499", nearly, { 499, 0 }, "😀", 499 },
        { "a character of two units at 498", std::string(498, 'x'), { 498, 0 }, "😀", 500 },
        { "all replaced by a paste of 500", full, { 0, 500 }, full.c_str(), 500 },
    };
    for (Kind kind : { Kind::Race, Kind::News }) {
        open(kind);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ": " + c.name);
            textView().setText(c.text);
            textView().setSelectedRange(c.selection);
            if (c.typed)
                textView().insertText(c.typed);
            else
                textView().deleteBackward();
            EXPECT_EQ(kit::EditableText::utf16Length(textView().text()), c.lengthAfter);
        }
        freshCase();
    }
}

// Blanks are every white space and line break of Unicode: those of a Chinese keyboard (the
// ideographic space) and the no-break space too.
TEST_F(PostCommentTest, SendIsEnabledByMoreThanBlanks)
{
    struct Case {
        const char* name;
        const char* blanks;
    };
    const Case cases[] = {
        { "spaces and a line break", "  \n " },
        { "ideographic spaces", "\u3000\u3000" },
        { "no-break spaces and a tab", "\u00a0\t\u00a0" },
        { "thin space and line separator", "\u2009\u2028" },
    };
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ", " + c.name);
            open(kind, kind == Kind::News ? answered() : nullptr);
            type(c.blanks);
            EXPECT_FALSE(send().isEnabled());
            type("a");
            EXPECT_TRUE(send().isEnabled());
            textView().deleteBackward();
            EXPECT_FALSE(send().isEnabled());
            freshCase();
        }
    }
}

TEST_F(PostCommentTest, ASentCommentGoesAsTypedReloadsTheListsAtOnceAndClosesAfterTheNotice)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (bool reply : { false, true }) {
            SCOPED_TRACE(std::string(name(kind)) + (reply ? ", reply" : ", new"));
            transport->on(path(kind), Answer::json(R"({"result":"ok"})").after(0.5));
            open(kind, reply ? answered() : nullptr);
            type(" a b ");
            ASSERT_TRUE(kit::ViewQuery::tap(send()));
            EXPECT_FALSE(send().isEnabled());
            EXPECT_FALSE(textView().isFirstResponder());
            const auto call = transport->lastCall();
            EXPECT_EQ(call.method(), "POST");
            auto sent = testsupport::formFields(call.bodyText());
            EXPECT_EQ(sent["comment"], " a b ");
            EXPECT_EQ(sent[kind == Kind::Race ? "race_id" : "dongtai_id"], kind == Kind::Race ? "1001" : "77");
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
            const double notice = kind == Kind::Race ? 2.0 : 0.5;
            advance(notice - 0.1);
            EXPECT_EQ(top(), editor.get());
            advance(1);
            advance(0.35);
            EXPECT_EQ(top(), root.get());
            EXPECT_EQ(posted.size(), 1u);
            freshCase();
        }
    }
}

TEST_F(PostCommentTest, AnEditorLeftBeforeTheAnswerStillReloadsTheLists)
{
    for (Kind kind : { Kind::Race, Kind::News }) {
        SCOPED_TRACE(name(kind));
        transport->on(path(kind), Answer::json(R"({"result":"ok"})").after(1));
        open(kind);
        type("gone");
        ASSERT_TRUE(kit::ViewQuery::tap(send()));
        root->navigationController()->popViewControllerAnimated(true);
        advance(0.35);
        EXPECT_EQ(top(), root.get());
        // The request holds the editor weakly: it goes at once, and the request tells the lists.
        std::weak_ptr<BasePostCommentViewController> left = editor;
        editor.reset();
        EXPECT_TRUE(left.expired());
        advance(1);
        settle();
        EXPECT_EQ(posted.size(), 1u);
        advance(3);
        EXPECT_EQ(top(), root.get());
        freshCase();
    }
}

TEST_F(PostCommentTest, AFailedSendShowsItsMessageAndKeepsTheText)
{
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
    const Case cases[] = {
        { "logged out meanwhile", nullptr, false, "login" },
        { "no mobile", makeSession("1001", { { "/mobile", "undefined" } }), true, nullptr },
    };
    for (Kind kind : { Kind::Race, Kind::News }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ": " + c.name);
            open(kind);
            type("hello");
            NetworkManager::manager().setSession(c.session);
            ASSERT_TRUE(kit::ViewQuery::tap(send()));
            settle();
            EXPECT_EQ(callsTo(path(kind)), 0u);
            EXPECT_EQ(kit::AlertView::visibleAlertViews().size(), c.alert ? 1u : 0u);
            if (c.opened) {
                EXPECT_EQ(openers->opened, std::vector<std::string> { c.opened });
            }
            EXPECT_TRUE(send().isEnabled());
            freshCase();
        }
    }
}

}
