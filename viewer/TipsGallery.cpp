#include "viewer/TipsGallery.h"

#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"
#include "service/NetworkManager.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "service/models/ResUserSession.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RaceDetailRecommendViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/RecommendDetailViewController.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "tips/SubmitRecommendView.h"
#include "tips/SubmitRecommendViewController.h"
#include "tips/UserRecommendViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/UIPlaceHolderTextView.h"
#include "viewer/SampleService.h"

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
                    toolbar.buttons()[index]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
                }
            });
        });
    }
    return navigation;
}

// The odds of the sample match a tip form is opened on.
enum class FormOdds {
    Every,
    // No full-time handicap, over/under or corner line: 1X2 comes first.
    NoLines,
    // No odds record at all.
    None,
};

std::shared_ptr<ResRaceDetailData> sampleTipMatch(FormOdds odds)
{
    kit::Json race { { "id", "1001" }, { "status", "未" }, { "host", { { "id", "2047" }, { "name", "枫港" } } },
        { "guest", { { "id", "2051" }, { "name", "白川" } } }, { "league", { { "id", "36" }, { "name", "北岚超" } } },
        { "race_time", 1797040800 } };
    kit::Json record {
        { "rangfen_handicap", "-0.5" },
        { "rangfen_host_sp", "1.95" },
        { "rangfen_guest_sp", "0.93" },
        { "half_rangfen_handicap", "-0.25" },
        { "half_rangfen_host_sp", "1.80" },
        { "half_rangfen_guest_sp", "2.02" },
        { "daxiao_handicap", "2.5/3" },
        { "daxiao_up_sp", "0.90" },
        { "daxiao_low_sp", "1.00" },
        { "half_daxiao_handicap", "1" },
        { "half_daxiao_up_sp", "0.85" },
        { "half_daxiao_low_sp", "1.05" },
        { "corner_handicap", "9.5" },
        { "corner_up_sp", "0.88" },
        { "corner_low_sp", "0.96" },
        { "half_corner_handicap", "4.5" },
        { "half_corner_up_sp", "0.92" },
        { "half_corner_low_sp", "0.92" },
        { "host_sp", "2.10" },
        { "tie_sp", "3.20" },
        { "guest_sp", "3.40" },
    };
    if (odds == FormOdds::NoLines) {
        for (const char* key : { "rangfen_handicap", "daxiao_handicap", "corner_handicap" })
            record.erase(key);
    }
    if (odds != FormOdds::None)
        race["race_start"] = record;
    return ResRaceDetailData::initWithDictionary(kit::Json { { "race", race } });
}

// Types into a field as a finger would, then lets the keyboard go.
template<typename Input>
void typeInto(Input& input, const std::string& text)
{
    input.becomeFirstResponder();
    input.insertText(text);
    input.endEditing(true);
}

// The tip form pushed over the match (a plain page stands in for the match detail), as the tip
// button opens it; `filled` has the viewer's finger choose a side, type the stake, put a price on
// the tip (the sample answer allows it) and write a reason.
std::shared_ptr<kit::ViewController> tipForm(FormOdds odds, bool filled)
{
    // The form is opened signed in: its return line tells the balance.
    NetworkManager::manager().setSession(ResUserSession::initWithDictionary(kit::Json {
        { "user_id", "2001" }, { "username", "松风观潮" }, { "mobile", "13800000000" }, { "coin", 1280 }, { "token", "sample-token" } }));
    auto detail = std::make_shared<BaseHudViewController>();
    detail->setTitle("北岚超");
    auto navigation = std::make_shared<BaseNavigationController>(detail);
    auto form = std::make_shared<SubmitRecommendViewController>();
    form->setRaceDetailData(sampleTipMatch(odds));
    navigation->pushViewController(form, false);
    if (filled) {
        std::weak_ptr<SubmitRecommendViewController> weak = form;
        kit::RunLoop::main().post([weak] {
            auto shown = weak.lock();
            if (!shown)
                return;
            auto& page = shown->submitRecommendView();
            auto& chooser = page.panKouView();
            chooser.sideButton(SubmitRecommendPanKouView::Side::Left).sendActionsForControlEvents(kit::ControlEventTouchUpInside);
            typeInto(chooser.inputPriceView().textField(), "100");
            typeInto(page.reasonView().textView(), "枫港主场六连胜，白川客场防守不稳，让半球可以一搏。");
            for (const auto& row : page.chargeView().tableView().visibleCells()) {
                if (auto* toggle = dynamic_cast<SettingSwitchTableViewCell*>(row.get())) {
                    // A finger turns the switch on: it flips, then tells its targets.
                    toggle->switchButton().setOn(true);
                    toggle->switchButton().sendActionsForControlEvents(kit::ControlEventTouchUpInside);
                }
            }
            kit::RunLoop::main().afterDelay(SecondTapDelay, [weak] {
                auto later = weak.lock();
                if (!later)
                    return;
                auto& shownForm = later->submitRecommendView();
                if (const auto& price = shownForm.chargeView().inputCell())
                    typeInto(price->inputPriceView().textField(), "20");
                shownForm.setContentOffset({ 0, 0 });
            });
        });
    }
    return navigation;
}

// The viewer's sample user, signed in (the viewer keeps secure items in memory), or nobody.
// A match's tips tab on its own, for the match of `race` ("race/view" answers), its tips from
// `tips` ("jingcai/list" answers).
std::shared_ptr<kit::ViewController> raceTips(const std::string& race, const std::string& tips, bool signedIn)
{
    SampleService::setSampleSession(signedIn ? SampleService::Session::SignedIn : SampleService::Session::SignedOut);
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
    SampleService::setSampleSession(SampleService::Session::SignedIn);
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
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    SampleService::answerInTurn("user/jingcai", { "user/jingcai@his" });
    auto list = std::make_shared<UserRecommendViewController>();
    list->setUserId("2002");
    list->setTitle(kit::localizedString("his_recommend"));
    return std::make_shared<BaseNavigationController>(list);
}

// The user's own tips, on the posted or the bought tab.
std::shared_ptr<kit::ViewController> myTips(bool bought)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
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
    viewer.addScreen("tips.form", [] { return tipForm(FormOdds::Every, false); });
    viewer.addScreen("tips.form.filled", [] { return tipForm(FormOdds::Every, true); });
    viewer.addScreen("tips.form.winlose", [] { return tipForm(FormOdds::NoLines, false); });
    viewer.addScreen("tips.form.nolines", [] { return tipForm(FormOdds::None, false); });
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
