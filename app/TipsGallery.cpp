#include "app/TipsGallery.h"

#include "app/SampleService.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "tips/MyRecommendContentViewController.h"
#include "tips/RankListContentViewController.h"
#include "ui/BaseNavigationController.h"

#include <memory>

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
    viewer.addScreen("tips.mine", [] { return std::make_shared<BaseNavigationController>(std::make_shared<MyRecommendContentViewController>()); });
}
