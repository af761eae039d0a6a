#include "viewer/DetailGallery.h"

#include "detail/RaceDetailViewController.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/ScrollView.h"
#include "service/KXConfigManager.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "ui/BaseNavigationController.h"
#include "viewer/SampleService.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

constexpr const char* SampleRaceId = "1001";
constexpr const char* SampleLeague = "北岚超";
// After the first load (0.5 s) and the content's delay, the tab the screen is looked at on.
constexpr double SelectTabDelay = 1.0;

// The detail of the sample match, answered by `answer`, on `tab` once it shows.
// With `scrollTo`, the head is collapsed and the tab's list shows from that offset on.
std::shared_ptr<kit::ViewController> detailScreen(const std::string& answer, std::optional<RaceDetailViewController::Tab> tab,
    std::optional<double> scrollTo = std::nullopt)
{
    SampleService::answerInTurn("race/view", { answer });
    KXConfigManager::sharedInstance().setShowHalfPankou(true);
    auto detail = std::make_shared<RaceDetailViewController>();
    detail->setTitle(SampleLeague);
    detail->setRaceId(SampleRaceId);
    if (tab) {
        std::weak_ptr<RaceDetailViewController> weakDetail = detail;
        kit::RunLoop::main().afterDelay(SelectTabDelay, [weakDetail, tab, scrollTo] {
            auto screen = weakDetail.lock();
            if (!screen)
                return;
            screen->raceDetailView().toolbar()->setSelectedIndex(static_cast<uint64_t>(*tab));
            if (!scrollTo || screen->childViewControllers().empty())
                return;
            screen->moveToolbarToPositionY(0);
            if (auto* list = dynamic_cast<kit::ScrollView*>(screen->childViewControllers().back()->view().get()))
                list->setContentOffset({ 0, *scrollTo });
        });
    }
    return std::make_shared<BaseNavigationController>(detail);
}

// A signed-in user for the screens whose look depends on one (the button that buys an analysis).
void signInSampleFan()
{
    kit::Json session {
        { "result", "ok" },
        { "user_id", "5001" },
        { "username", "青石" },
        { "mobile", "13800000000" },
        { "coin", 100 },
        { "access", { { "token", "sample-token" }, { "secret", "sample-secret" }, { "expires", 1800000000 } } },
    };
    NetworkManager::manager().setSession(ResUserSession::initWithDictionary(session));
}

}

void DetailGallery::addTo(kit::ScreenViewer& viewer)
{
    using Tab = RaceDetailViewController::Tab;
    viewer.addScreen("detail.live", [] { return detailScreen("race/view", std::nullopt); });
    viewer.addScreen("detail.notbegun", [] { return detailScreen("race/view@notbegun", std::nullopt); });
    viewer.addScreen("detail.finished", [] { return detailScreen("race/view@finished", std::nullopt); });
    viewer.addScreen("detail.bare", [] { return detailScreen("race/view@bare", std::nullopt); });
    viewer.addScreen("detail.history", [] { return detailScreen("race/view", Tab::History); });
    viewer.addScreen("detail.pankou", [] { return detailScreen("race/view", Tab::Pankou); });
    viewer.addScreen("detail.pankou.empty", [] { return detailScreen("race/view@notbegun", Tab::Pankou); });
    viewer.addScreen("detail.analysis", [] { return detailScreen("race/view@analysis", Tab::Analysis); });
    // Past the basic block (345 high) to the odds tables, and past those (455) to the forecast.
    viewer.addScreen("detail.analysis.odds", [] { return detailScreen("race/view@analysis", Tab::Analysis, 350); });
    viewer.addScreen("detail.analysis.forecast", [] { return detailScreen("race/view@analysis", Tab::Analysis, 810); });
    viewer.addScreen("detail.analysis.notbegun", [] { return detailScreen("race/view@analysisnotbegun", Tab::Analysis); });
    viewer.addScreen("detail.analysis.nohistory", [] { return detailScreen("race/view@nohistory", Tab::Analysis); });
    viewer.addScreen("detail.analysis.locked", [] {
        signInSampleFan();
        return detailScreen("race/view", Tab::Analysis);
    });
    viewer.addScreen("detail.events.empty", [] { return detailScreen("race/view@bare", Tab::Events); });
}
