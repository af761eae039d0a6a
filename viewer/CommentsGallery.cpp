/*
 * Builds the comment screens the screen viewer can open, using sample answers for their data. A
 * builder first sets the shared sample session, and for the lists also the answer to
 * "race/comment", then makes the controller and wraps it in a navigation controller. That order
 * matters because a screen may read this shared state as soon as it loads. The editors get their
 * match, post and comment as ready-made models instead, and typed text follows on a later turn of
 * the run loop.
 */
#include "viewer/CommentsGallery.h"

#include "community/PostNewsCommentViewController.h"
#include "community/PostRaceCommentViewController.h"
#include "community/RaceCommentsContentViewController.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/ViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResUserSession.h"
#include "ui/BaseNavigationController.h"
#include "ui/TextViewInputView.h"
#include "ui/UIPlaceHolderTextView.h"
#include "viewer/SampleService.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// The viewer's sample user, signed in with a bound mobile number (the viewer keeps secure items in
// memory).
std::shared_ptr<ResRaceDetailData> sampleMatch()
{
    auto answer = SampleService::answer("race/view");
    return answer ? ResRaceDetailData::initWithDictionary(*answer) : nullptr;
}

// The comment of the sample comment list at `index`.
std::shared_ptr<ResRaceComment> sampleComment(size_t index)
{
    auto answer = SampleService::answer("race/comment");
    if (!answer)
        return nullptr;
    // The size is checked before the read, so an index past the end gives nullptr: with two
    // comments in the answer, index 2 finds none.
    const auto& comments = (*answer)["comments"];
    return index < comments.size() ? ResRaceComment::initWithDictionary(comments[index]) : nullptr;
}

// The match detail as a comment message opens it: on its comments tab after the first load.
std::shared_ptr<kit::ViewController> detailOnComments()
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    // Names the plain list explicitly, since commentsTab can choose "race/comment@empty" for the
    // same request.
    SampleService::answerInTurn("race/comment", { "race/comment" });
    auto detail = std::make_shared<RaceDetailViewController>();
    detail->setTitle("北岚超");
    detail->setRaceId("1001");
    detail->setIsNeedJumpToComment(true);
    return std::make_shared<BaseNavigationController>(detail);
}

// The comments tab on its own, its comments from `comments` ("race/comment" answers).
std::shared_ptr<kit::ViewController> commentsTab(const std::string& comments)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    SampleService::answerInTurn("race/comment", { comments });
    auto match = sampleMatch();
    auto tab = std::make_shared<RaceCommentsContentViewController>();
    tab->setRaceDetailData(match);
    // Without a match, a league or a league name the title falls back to an empty string.
    tab->setTitle(match && match->league() ? match->league()->name().value_or("") : std::string());
    return std::make_shared<BaseNavigationController>(tab);
}

// An editor pushed over a plain page standing in for the list it was opened from, with `text`
// typed once it shows.
std::shared_ptr<kit::ViewController> editor(const std::shared_ptr<BasePostCommentViewController>& screen, const std::string& text)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    auto below = std::make_shared<BaseHudViewController>();
    below->setTitle("北岚超");
    auto navigation = std::make_shared<BaseNavigationController>(below);
    navigation->pushViewController(screen, false);
    if (!text.empty()) {
        std::weak_ptr<BasePostCommentViewController> weak = screen;
        // The typing waits for a later turn of the run loop, after this function has handed the
        // navigation controller to its caller. The task holds the screen weakly, so it does not
        // keep a closed screen alive and then does nothing.
        kit::RunLoop::main().post([weak, text] {
            auto shown = weak.lock();
            if (!shown)
                return;
            auto& input = shown->textViewInputView()->textView();
            input.becomeFirstResponder();
            input.insertText(text);
        });
    }
    return navigation;
}

// An editor on the sample match. With `reply` it answers the first sample comment; otherwise no
// comment is set, which makes it a new match comment.
std::shared_ptr<kit::ViewController> raceEditor(bool reply, const std::string& text)
{
    auto screen = std::make_shared<PostRaceCommentViewController>();
    screen->setRace(sampleMatch());
    if (reply)
        screen->setReplyToComment(sampleComment(0));
    return editor(screen, text);
}

// A reply under a post. The post is built in place from an id and a title, while the comment
// replied to is the third of the match comment list, because sampleComment reads "race/comment".
std::shared_ptr<kit::ViewController> newsEditor()
{
    auto screen = std::make_shared<PostNewsCommentViewController>();
    screen->setNews(ResNews::initWithDictionary(kit::Json { { "id", "77" }, { "title", "德比日" } }));
    screen->setReplyToComment(sampleComment(2));
    return editor(screen, std::string());
}

}

// Registration only stores the lambdas' recipes: session and answers change when a lambda runs, so
// the screens do not disturb one another here.
void CommentsGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("community.comments", [] { return detailOnComments(); });
    viewer.addScreen("community.comments.tab", [] { return commentsTab("race/comment"); });
    viewer.addScreen("community.comments.empty", [] { return commentsTab("race/comment@empty"); });
    viewer.addScreen("community.comments.editor", [] { return raceEditor(false, std::string()); });
    viewer.addScreen("community.comments.reply", [] { return raceEditor(true, "同意，白川的防线确实不稳。"); });
    viewer.addScreen("community.comments.newsreply", [] { return newsEditor(); });
}
