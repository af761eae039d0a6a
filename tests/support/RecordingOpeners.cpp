/*
 * Turns each request to open a screen into one line of text in `opened`, so a test can check
 * navigation without building the target screen. One shared object is installed behind six opener
 * interfaces, which puts calls from different areas into a single list in call order. The
 * navigation controllers passed in are not touched, so nothing is pushed. Models given as pointers
 * are reduced to their ids, with an empty string where there is none.
 */
#include "tests/support/RecordingOpeners.h"

#include "kit/ui/ViewController.h"
#include "service/models/ResComment.h"
#include "service/models/ResNews.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRecommendDetail.h"
#include "ui/ScreenOpener.h"

#include <algorithm>

namespace testsupport {

// The same shared pointer goes to each interface, so the lines land in one list. An interface
// added to the class needs a line here and a matching one in uninstall().
void RecordingOpeners::install(const std::shared_ptr<RecordingOpeners>& openers)
{
    ScreenOpener<CommunityOpener>::install(openers);
    ScreenOpener<DetailOpener>::install(openers);
    ScreenOpener<ProfileOpener>::install(openers);
    ScreenOpener<RacesOpener>::install(openers);
    ScreenOpener<SignInOpener>::install(openers);
    ScreenOpener<TipsOpener>::install(openers);
}

// Mirrors install() interface by interface: one left out here would stay installed after the test
// that set it up.
void RecordingOpeners::uninstall()
{
    ScreenOpener<CommunityOpener>::install(nullptr);
    ScreenOpener<DetailOpener>::install(nullptr);
    ScreenOpener<ProfileOpener>::install(nullptr);
    ScreenOpener<RacesOpener>::install(nullptr);
    ScreenOpener<SignInOpener>::install(nullptr);
    ScreenOpener<TipsOpener>::install(nullptr);
}

// Compares whole lines, not parts: with "user profile 1001" recorded, asking for "user profile"
// gives 0.
size_t RecordingOpeners::count(const std::string& line) const
{
    return static_cast<size_t>(std::ranges::count(opened, line));
}

void RecordingOpeners::openRaceDetail(kit::NavigationController&, const std::string& leagueName, const std::string& raceId)
{
    opened.push_back("race detail " + leagueName + "/" + raceId);
}

void RecordingOpeners::openUserProfile(kit::NavigationController&, const std::string& userId)
{
    opened.push_back("user profile " + userId);
}

// A null post and a post without an id both give "news detail ", with the trailing space kept, and
// count() needs that exact text.
void RecordingOpeners::openNewsDetail(kit::NavigationController&, const std::shared_ptr<ResNews>& news)
{
    opened.push_back("news detail " + (news ? news->id().value_or("") : std::string()));
}

void RecordingOpeners::openPostNews(kit::NavigationController&)
{
    opened.push_back("post news");
}

// The space between the two ids is written even when one is empty. Race 7 with no answered comment
// gives "post race comment 7 ", and an answer to comment 3 gives "post race comment 7 3".
void RecordingOpeners::openPostRaceComment(kit::NavigationController&, const std::shared_ptr<ResRace>& race, const std::shared_ptr<ResComment>& replyToComment)
{
    opened.push_back("post race comment " + (race ? race->id().value_or("") : std::string()) + " " + (replyToComment ? replyToComment->id().value_or("") : std::string()));
}

void RecordingOpeners::openPostNewsComment(kit::NavigationController&, const std::shared_ptr<ResNews>& news, const std::shared_ptr<ResComment>& replyToComment)
{
    opened.push_back("post news comment " + (news ? news->id().value_or("") : std::string()) + " " + (replyToComment ? replyToComment->id().value_or("") : std::string()));
}

void RecordingOpeners::openUserCircle(kit::NavigationController&, const std::string& userId)
{
    opened.push_back("user circle " + userId);
}

void RecordingOpeners::openUserNews(kit::NavigationController&, const std::string& userId, const std::string& title)
{
    opened.push_back("user news " + userId + " " + title);
}

// Returns null after recording, so the caller gets no screen to embed, unlike
// makeHotRacesViewController().
std::shared_ptr<kit::ViewController> RecordingOpeners::makeRaceCommentsContentViewController()
{
    opened.push_back("race comments");
    return nullptr;
}

void RecordingOpeners::openMessages(kit::NavigationController&)
{
    opened.push_back("messages");
}

void RecordingOpeners::openSettings(kit::NavigationController&)
{
    opened.push_back("settings");
}

void RecordingOpeners::openMyProfile(kit::NavigationController&)
{
    opened.push_back("my profile");
}

void RecordingOpeners::openUserFavedList(kit::NavigationController&)
{
    opened.push_back("faved races");
}

// Returns a new plain controller on each call, so a caller that embeds the result has a real
// object to work with.
std::shared_ptr<kit::ViewController> RecordingOpeners::makeHotRacesViewController()
{
    opened.push_back("hot races");
    return std::make_shared<kit::ViewController>();
}

void RecordingOpeners::presentLogin()
{
    opened.push_back("login");
}

void RecordingOpeners::openBindMobile(kit::NavigationController&)
{
    opened.push_back("bind mobile");
}

void RecordingOpeners::openBindEmail(kit::NavigationController&)
{
    opened.push_back("bind e-mail");
}

void RecordingOpeners::openGuestBinding(kit::NavigationController&)
{
    opened.push_back("guest binding");
}

void RecordingOpeners::openChangePassword(kit::NavigationController&)
{
    opened.push_back("change password");
}

void RecordingOpeners::openSubmitRecommend(kit::NavigationController&, const std::shared_ptr<ResRaceDetailData>& raceDetailData)
{
    opened.push_back("tip form " + (raceDetailData ? raceDetailData->id().value_or("") : std::string()));
}

std::shared_ptr<kit::ViewController> RecordingOpeners::makeRankListContentViewController()
{
    opened.push_back("rank lists");
    return std::make_shared<kit::ViewController>();
}

void RecordingOpeners::openMyRecommend(kit::NavigationController&)
{
    opened.push_back("my tips");
}

std::shared_ptr<kit::ViewController> RecordingOpeners::makeRaceDetailRecommendViewController()
{
    opened.push_back("race tips");
    return nullptr;
}

void RecordingOpeners::openUserRecommend(kit::NavigationController&, const std::string& userId, const std::shared_ptr<ResUser>&)
{
    opened.push_back("user tips " + userId);
}

void RecordingOpeners::openRecommendDetail(kit::NavigationController&, const std::shared_ptr<ResRecommendDetail>& tip)
{
    opened.push_back("tip detail " + (tip ? tip->id().value_or("") : std::string()));
    // Kept as a pointer because the line holds only the id. A later call replaces it, so it
    // belongs to the last "tip detail" line and is null if that call passed null.
    openedTip = tip;
}

void RecordingOpeners::openRaceDetailOnComments(kit::NavigationController&, const std::string& leagueName, const std::string& raceId)
{
    opened.push_back("race detail comments " + leagueName + "/" + raceId);
}

}
