/*
 * Puts a tip page on screen and decides, from the navigation stack at load time, which of its
 * parts can be tapped. viewDidLoad hands the stored tip to the page and attaches up to two tap
 * recognizers, one on the match header and one on the tipster row. The tap handlers read the same
 * stored tip again and open the match or the user on the current navigation controller.
 */
#include "tips/RecommendDetailViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "service/models/ResLeague.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "service/models/ResUser.h"
#include "tips/RecommendDetailUserInfoView.h"
#include "tips/RecommendDetailView.h"
#include "tips/SubmitRecommendHeaderView.h"
#include "tips/TipsNavigation.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenOpener.h"
#include "ui/openers/CommunityOpener.h"
#include "ui/openers/DetailOpener.h"
#include "ui/openers/RaceDetailTabs.h"

namespace {

constexpr const char* RecommendDetailTitleKey = "recommend_detail";

// The screen `depth` places below the top of the stack (1: the one right below), or none.
kit::ViewController* screenBelow(const kit::NavigationController* navigation, size_t depth)
{
    if (!navigation)
        return nullptr;
    const auto& stack = navigation->viewControllers();
    // With two screens, depth 1 gives index 0; with one screen there is nothing below. The check
    // also keeps the unsigned subtraction in the index from wrapping.
    if (stack.size() <= depth)
        return nullptr;
    // The pointer is borrowed from the stack, which owns the screen, so it should not be kept
    // beyond the current call.
    return stack[stack.size() - 1 - depth].get();
}

}

RecommendDetailViewController::RecommendDetailViewController() = default;

void RecommendDetailViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString(RecommendDetailTitleKey));
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_recommendDetailView = std::make_shared<RecommendDetailView>();
    m_recommendDetailView->setRecommendDetail(m_recommendDetail);
    view()->addSubview(m_recommendDetailView);

    // Read only the screens that are there: a detail at the root has none below it.
    auto* navigation = navigationController();
    auto self = sharedAs<RecommendDetailViewController>();
    auto* below = screenBelow(navigation, 1);
    // The cast of a null pointer is null, so the header also becomes tappable when no screen lies
    // below.
    if (!dynamic_cast<RaceDetailTabHost*>(below)) {
        auto& header = *m_recommendDetailView->raceInfoView();
        header.setIsShowArrow(true);
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addTarget(self, KIT_ACTION(&RecommendDetailViewController::didGoRaceClick));
        header.addGestureRecognizer(tap);
        header.setUserInteractionEnabled(true);
    }
    auto* twoBelow = screenBelow(navigation, 2);
    // Here a missing screen means no tap, unlike above. With root, list and detail on the stack,
    // two below is the root, and the row is tappable unless the root is a user's profile.
    if (twoBelow && !dynamic_cast<UserProfileScreen*>(twoBelow)) {
        auto& row = *m_recommendDetailView->userInfoView();
        row.iamgeView()->setHidden(false);
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addTarget(self, KIT_ACTION(&RecommendDetailViewController::didUserInfoClick));
        row.addGestureRecognizer(tap);
        row.setUserInteractionEnabled(true);
    }
}

void RecommendDetailViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    // The page exists once viewDidLoad has made it; a layout pass before that has nothing to size.
    if (m_recommendDetailView) {
        m_recommendDetailView->setFrame(view()->bounds());
        m_recommendDetailView->setNeedsLayout();
    }
}

void RecommendDetailViewController::didGoRaceClick(kit::GestureRecognizer*)
{
    const auto race = m_recommendDetail ? m_recommendDetail->race() : nullptr;
    auto* navigation = navigationController();
    // The tap is attached without looking at the tip, so a tip without a match has to be caught
    // here.
    if (!race || !navigation)
        return;
    const auto league = race->league() ? race->league()->name().value_or("") : std::string();
    if (auto* opener = ScreenOpener<DetailOpener>::current())
        opener->openRaceDetail(*navigation, league, race->id().value_or(""));
}

void RecommendDetailViewController::didUserInfoClick(kit::GestureRecognizer*)
{
    const auto owner = m_recommendDetail ? m_recommendDetail->owner() : nullptr;
    // A tip without an owner makes the tap do nothing.
    if (auto* navigation = navigationController(); owner && navigation)
        TipsNavigation::openUser(*navigation, owner->userId());
}
