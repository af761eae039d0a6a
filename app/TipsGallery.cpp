#include "app/TipsGallery.h"

#include "app/SampleService.h"
#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "service/NetworkManager.h"
#include "service/models/ResRaceDetailData.h"
#include "service/models/ResUserSession.h"
#include "tips/InputPriceTableViewCell.h"
#include "tips/InputPriceView.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RankListContentViewController.h"
#include "tips/SubmitRecommendChargeView.h"
#include "tips/SubmitRecommendPanKouView.h"
#include "tips/SubmitRecommendReasonView.h"
#include "tips/SubmitRecommendView.h"
#include "tips/SubmitRecommendViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/SettingSwitchTableViewCell.h"
#include "ui/UIPlaceHolderTextView.h"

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

// The odds of the sample match a tip form is opened on.
enum class FormOdds {
    Every,
    // No full-time handicap, over/under or corner line: 1X2 comes first.
    NoLines,
    // No odds record at all.
    None,
};

std::shared_ptr<ResRaceDetailData> sampleMatch(FormOdds odds)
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
    form->setRaceDetailData(sampleMatch(odds));
    navigation->pushViewController(form, false);
    if (filled) {
        std::weak_ptr<SubmitRecommendViewController> weak = form;
        kit::RunLoop::main().post([weak] {
            auto shown = weak.lock();
            if (!shown)
                return;
            auto& page = shown->submitRecommendView();
            auto& chooser = page.panKouView();
            chooser.didSPButtonClick(&chooser.sideButton(SubmitRecommendPanKouView::Side::Left));
            typeInto(chooser.inputPriceView().textField(), "100");
            typeInto(page.reasonView().textView(), "枫港主场六连胜，白川客场防守不稳，让半球可以一搏。");
            for (const auto& row : page.chargeView().tableView().visibleCells()) {
                if (auto* toggle = dynamic_cast<SettingSwitchTableViewCell*>(row.get())) {
                    toggle->switchButton().setOn(true);
                    shown->settingSwitchTableViewCellSwitchButtonClicked(*toggle);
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
    viewer.addScreen("tips.mine", [] { return std::make_shared<BaseNavigationController>(std::make_shared<MyRecommendContentViewController>()); });
}
