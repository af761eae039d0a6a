/*
 * Registers sample versions of the match detail screen with the screen viewer. Each entry pairs a
 * canned answer for the match request with an optional tab, and detailScreen turns the pair into a
 * ready screen inside a navigation controller. Nothing is built at registration; the work happens
 * when the viewer calls an entry's function.
 */
#include "app/DetailGallery.h"

#include "app/SampleService.h"
#include "detail/RaceDetailViewController.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "service/KXConfigManager.h"
#include "ui/BaseNavigationController.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* SampleRaceId = "1001";
constexpr const char* SampleLeague = "北岚超";
// After the first load (0.5 s) and the content's delay, the tab the screen is looked at on.
constexpr double SelectTabDelay = 1.0;

// The detail of the sample match, answered by `answer`, on `tab` once it shows.
std::shared_ptr<kit::ViewController> detailScreen(const std::string& answer, std::optional<RaceDetailViewController::Tab> tab)
{
    // Set up before the controller exists, so its request already finds the sample answer.
    SampleService::answerInTurn("race/view", { answer });
    // This changes the shared configuration, not just this screen, so it stays on for whatever is
    // opened afterwards.
    KXConfigManager::sharedInstance().setShowHalfPankou(true);
    auto detail = std::make_shared<RaceDetailViewController>();
    detail->setTitle(SampleLeague);
    detail->setRaceId(SampleRaceId);
    if (tab) {
        // Held weakly so the pending timer does not keep a closed screen alive; if it is gone
        // after the delay, nothing happens.
        std::weak_ptr<RaceDetailViewController> weakDetail = detail;
        kit::RunLoop::main().afterDelay(SelectTabDelay, [weakDetail, tab] {
            // The tab's enum value serves directly as the toolbar index, so the order of Tab has
            // to match the order of the toolbar's buttons.
            if (auto screen = weakDetail.lock())
                screen->raceDetailView().toolbar()->setSelectedIndex(static_cast<uint64_t>(*tab));
        });
    }
    return std::make_shared<BaseNavigationController>(detail);
}

}

void DetailGallery::addTo(kit::ScreenViewer& viewer)
{
    using Tab = RaceDetailViewController::Tab;
    // The answer is chosen inside the function because the entries share one route, "race/view";
    // each has to set its own when it is opened.
    viewer.addScreen("detail.live", [] { return detailScreen("race/view", std::nullopt); });
    viewer.addScreen("detail.notbegun", [] { return detailScreen("race/view@notbegun", std::nullopt); });
    viewer.addScreen("detail.finished", [] { return detailScreen("race/view@finished", std::nullopt); });
    viewer.addScreen("detail.bare", [] { return detailScreen("race/view@bare", std::nullopt); });
    viewer.addScreen("detail.history", [] { return detailScreen("race/view", Tab::History); });
    viewer.addScreen("detail.pankou", [] { return detailScreen("race/view", Tab::Pankou); });
    viewer.addScreen("detail.pankou.empty", [] { return detailScreen("race/view@notbegun", Tab::Pankou); });
    viewer.addScreen("detail.analysis", [] { return detailScreen("race/view", Tab::Analysis); });
    viewer.addScreen("detail.events.empty", [] { return detailScreen("race/view@bare", Tab::Events); });
}
