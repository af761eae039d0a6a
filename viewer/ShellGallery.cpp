#include "viewer/ShellGallery.h"

#include "app/MasterView.h"
#include "app/MasterViewController.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "ui/BaseNavigationController.h"
#include "ui/VerticalButton.h"
#include "ui/alerts/TopNoticeView.h"
#include "viewer/RacesGallery.h"

#include <memory>

namespace {

constexpr const char* SampleGoal = "维索超 鹿川 vs 华丹城（华丹城）1:2 进球";
constexpr const char* SampleLongGoal = "卡洛甲级联赛 龙滨流浪者 vs 凯丹林海竞技（凯丹林海竞技）2:3 进球，比赛第八十九分钟";

std::shared_ptr<kit::ViewController> rootScreen(VerticalButton& (MasterView::*tab)() const, bool showDot)
{
    // The live scores tab, the first, loads its matches from the samples.
    RacesGallery::useLiveSamples("score@nothing", true);
    auto master = std::make_shared<MasterViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(master);
    // The window shows the screen after the maker returns; the tab is chosen on the next turn.
    kit::RunLoop::main().post([weak = std::weak_ptr(master), tab, showDot] {
        auto screen = weak.lock();
        if (!screen || !screen->isViewLoaded())
            return;
        // The viewer's finger on the tab's button.
        (screen->masterView().*tab)().sendActionsForControlEvents(kit::ControlEventTouchUpInside);
        if (showDot)
            screen->masterView().dotView().setHidden(false);
    });
    return navigation;
}

std::shared_ptr<kit::ViewController> bannerOverRoot(const char* text)
{
    auto navigation = rootScreen(&MasterView::races, false);
    kit::RunLoop::main().post([text] {
        // Made now that the window is key: the banner takes the key window's bounds.
        auto banner = std::make_shared<TopNoticeView>();
        banner->setInfoString(text);
        banner->presentAnimated(false);
    });
    return navigation;
}

}

void ShellGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("shell.root", [] { return rootScreen(&MasterView::races, false); });
    viewer.addScreen("shell.root.myprofile", [] { return rootScreen(&MasterView::myProfile, true); });
    viewer.addScreen("shell.banner", [] { return bannerOverRoot(SampleGoal); });
    viewer.addScreen("shell.banner.long", [] { return bannerOverRoot(SampleLongGoal); });
}
