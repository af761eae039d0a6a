#include "app/TipsGallery.h"

#include "app/SampleService.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/ViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RaceDetailRecommendViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/RecommendDetailViewController.h"
#include "tips/UserRecommendViewController.h"
#include "ui/BaseNavigationController.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

// How long after showing the screen the viewer's finger taps the selected tab again (the lists'
// first load starts at 0.5 s).
constexpr double SecondTapDelay = 1;

// The rank lists in a navigation controller, titled as the discovery tab's page, with the tab of
// `index` selected; `openChooser` taps it once more to drop its period chooser down.
std::shared_ptr<kit::ViewController> rankLists(uint64_t index, bool openChooser)
{
    SampleService::answerInTurn("paihang/zhuanjia", { "paihang/zhuanjia" });
    auto screen = std::make_shared<RankListContentViewController>();
    screen->setTitle(kit::localizedString("master_discovery"));
    auto navigation = std::make_shared<BaseNavigationController>(screen);
    screen->view();
    // The screen opens on the professional tab; selecting it again would be a second tap.
    if (index != 0)
        screen->contentView().toolbar()->setSelectedIndex(index);
    if (openChooser) {
        // Once the window shows the screen: the viewer's finger on the selected tab.
        std::weak_ptr<RankListContentViewController> weak = screen;
        kit::RunLoop::main().post([weak, index] {
            kit::RunLoop::main().afterDelay(SecondTapDelay, [weak, index] {
                if (auto shown = weak.lock()) {
                    auto& toolbar = *shown->contentView().toolbar();
                    toolbar.buttonAction(toolbar.buttons()[index].get());
                }
            });
        });
    }
    return navigation;
}

// The viewer's sample user, signed in (the viewer keeps secure items in memory), or nobody.
void signIn(bool signedIn)
{
    if (!signedIn) {
        NetworkManager::manager().setSession(nullptr);
        return;
    }
    kit::Json json { { "result", "ok" }, { "user_id", "1001" }, { "username", "fan1001" }, { "mobile", "13800000000" }, { "coin", 100 },
        { "access", { { "token", "sample-token" }, { "secret", "sample-secret" }, { "expires", 1900000000 } } } };
    NetworkManager::manager().setSession(ResUserSession::initWithDictionary(json));
}

// A match's tips tab on its own, for the match of `race` ("race/view" answers), its tips from
// `tips` ("jingcai/list" answers).
std::shared_ptr<kit::ViewController> raceTips(const std::string& race, const std::string& tips, bool signedIn)
{
    signIn(signedIn);
    SampleService::answerInTurn("jingcai/list", { tips });
    auto answer = SampleService::answer(race);
    std::shared_ptr<ResRaceDetailData> match;
    if (answer)
        match = ResRaceDetailData::initWithDictionary(*answer);
    auto tab = std::make_shared<RaceDetailRecommendViewController>();
    tab->setRaceDetailData(match);
    tab->setTitle(match && match->league() ? match->league()->name().value_or("") : std::string());
    return std::make_shared<BaseNavigationController>(tab);
}

// The detail of the tip at `index` of a "jingcai/list" answer, opened from another list.
std::shared_ptr<kit::ViewController> tipDetail(const std::string& tips, size_t index)
{
    signIn(true);
    auto answer = SampleService::answer(tips);
    std::shared_ptr<ResRecommendDetail> tip;
    if (answer && answer->contains("jingcai") && (*answer)["jingcai"].size() > index)
        tip = ResRecommendDetail::initWithDictionary((*answer)["jingcai"][index]);
    auto below = std::make_shared<kit::ViewController>();
    below->setTitle(kit::localizedString("my_recommend"));
    auto navigation = std::make_shared<BaseNavigationController>(std::make_shared<kit::ViewController>());
    navigation->pushViewController(below, false);
    auto detail = std::make_shared<RecommendDetailViewController>();
    detail->setRecommendDetail(tip);
    navigation->pushViewController(detail, false);
    return navigation;
}

std::shared_ptr<kit::ViewController> userTips()
{
    signIn(true);
    SampleService::answerInTurn("user/jingcai", { "user/jingcai@his" });
    auto list = std::make_shared<UserRecommendViewController>();
    list->setUserId("2002");
    list->setTitle(kit::localizedString("his_recommend"));
    return std::make_shared<BaseNavigationController>(list);
}

// The user's own tips, on the posted or the bought tab.
std::shared_ptr<kit::ViewController> myTips(bool bought)
{
    signIn(true);
    SampleService::answerInTurn("user/jingcai", { "user/jingcai" });
    auto screen = std::make_shared<MyRecommendContentViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(screen);
    screen->view();
    if (bought)
        screen->contentView().toolbar()->setSelectedIndex(1);
    return navigation;
}

}

void TipsGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("tips.ranks", [] { return rankLists(0, false); });
    viewer.addScreen("tips.ranks.wealth", [] { return rankLists(1, false); });
    viewer.addScreen("tips.ranks.loser", [] { return rankLists(2, false); });
    viewer.addScreen("tips.ranks.periods", [] { return rankLists(0, true); });
    viewer.addScreen("tips.ranks.empty", [] {
        auto navigation = rankLists(0, false);
        SampleService::answerInTurn("paihang/zhuanjia", { "paihang/zhuanjia@empty" });
        return navigation;
    });
    viewer.addScreen("tips.mine", [] { return myTips(false); });
    viewer.addScreen("tips.mine.bought", [] { return myTips(true); });
    viewer.addScreen("tips.race", [] { return raceTips("race/view", "jingcai/list", true); });
    viewer.addScreen("tips.race.finished", [] { return raceTips("race/view@finished", "jingcai/list@finished", true); });
    viewer.addScreen("tips.race.empty", [] { return raceTips("race/view", "jingcai/list@empty", true); });
    viewer.addScreen("tips.race.loggedout", [] { return raceTips("race/view", "jingcai/list", false); });
    viewer.addScreen("tips.user", [] { return userTips(); });
    viewer.addScreen("tips.detail", [] { return tipDetail("jingcai/list@finished", 0); });
    viewer.addScreen("tips.detail.open", [] { return tipDetail("jingcai/list", 1); });
    viewer.addScreen("tips.detail.void", [] { return tipDetail("jingcai/list@finished", 5); });
    viewer.addScreen("tips.detail.own", [] { return tipDetail("user/jingcai", 0); });
}
