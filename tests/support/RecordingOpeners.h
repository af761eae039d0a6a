#pragma once

#include "ui/openers/CommunityOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/ProfileOpener.h"
#include "ui/openers/RacesOpener.h"
#include "ui/openers/SignInOpener.h"
#include "ui/openers/TipsOpener.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Stands in for the other areas' screens behind every opener interface of ui/openers/, one
// implementation of each; ScreenTest installs it for each test. Each call is recorded as one line,
// in order:
//   DetailOpener   "race detail <league name>/<race id>"
//   CommunityOpener "user profile <user id>", "news detail <post id>", "post news",
//                  "user news <user id> <title>", "race comments" (none made),
//                  "post race comment <race id> <answered comment id>",
//                  "post news comment <post id> <answered comment id>"
//   ProfileOpener  "settings", "my profile"
//   RacesOpener    "faved races", "hot races" (a plain screen stands in for the hot list)
//   SignInOpener   "login", "bind mobile", "bind e-mail", "guest binding", "change password"
//   TipsOpener     "tip form <race id>", "rank lists" (a plain screen stands in), "my tips",
//                  "race tips" (none made), "user tips <user id>", "tip detail <tip id>"
//   DetailOpener   "race detail comments <league name>/<race id>" (landing on the comments tab)
class RecordingOpeners : public CommunityOpener, public DetailOpener, public ProfileOpener, public RacesOpener, public SignInOpener, public TipsOpener {
public:
    // Installs `openers` as the opener of every interface.
    static void install(const std::shared_ptr<RecordingOpeners>& openers);
    // Leaves no opener installed.
    static void uninstall();

    // How many calls were recorded as `line`.
    size_t count(const std::string& line) const;

    void openRaceDetail(kit::NavigationController&, const std::string& leagueName, const std::string& raceId) override;
    void openUserProfile(kit::NavigationController&, const std::string& userId) override;
    void openNewsDetail(kit::NavigationController&, const std::shared_ptr<ResNews>&) override;
    void openPostNews(kit::NavigationController&) override;
    void openPostRaceComment(kit::NavigationController&, const std::shared_ptr<ResRace>&, const std::shared_ptr<ResComment>& replyToComment) override;
    void openPostNewsComment(kit::NavigationController&, const std::shared_ptr<ResNews>&, const std::shared_ptr<ResComment>& replyToComment) override;
    void openUserNews(kit::NavigationController&, const std::string& userId, const std::string& title) override;
    std::shared_ptr<kit::ViewController> makeRaceCommentsContentViewController() override;
    void openUserCircle(kit::NavigationController&, const std::string& userId) override;
    void openSettings(kit::NavigationController&) override;
    void openMyProfile(kit::NavigationController&) override;
    void openMessages(kit::NavigationController&) override;
    void openUserFavedList(kit::NavigationController&) override;
    std::shared_ptr<kit::ViewController> makeHotRacesViewController() override;
    void presentLogin() override;
    void openBindMobile(kit::NavigationController&) override;
    void openBindEmail(kit::NavigationController&) override;
    void openGuestBinding(kit::NavigationController&) override;
    void openChangePassword(kit::NavigationController&) override;
    void openSubmitRecommend(kit::NavigationController&, const std::shared_ptr<ResRaceDetailData>&) override;
    std::shared_ptr<kit::ViewController> makeRankListContentViewController() override;
    void openMyRecommend(kit::NavigationController&) override;
    std::shared_ptr<kit::ViewController> makeRaceDetailRecommendViewController() override;
    void openUserRecommend(kit::NavigationController&, const std::string& userId, const std::shared_ptr<ResUser>&) override;
    void openRecommendDetail(kit::NavigationController&, const std::shared_ptr<ResRecommendDetail>&) override;
    void openRaceDetailOnComments(kit::NavigationController&, const std::string& leagueName, const std::string& raceId) override;

    std::vector<std::string> opened;
    // The tip the last "tip detail" was given.
    std::shared_ptr<ResRecommendDetail> openedTip;
};

}
