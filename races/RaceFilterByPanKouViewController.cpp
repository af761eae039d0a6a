/*
 * Supplies the odds-line rules to the shared filter page. The market on the toolbar decides the
 * line a match is grouped by, the filter type reported and the type given to the grid, so all
 * three follow one selection.
 */
#include "races/RaceFilterByPanKouViewController.h"

#include "races/MultiButtonPanKouSelectView.h"
#include "races/RaceFilterByPanKouView.h"
#include "service/KXConfigManager.h"
#include "ui/races/RaceArrayAdditional.h"

#include <algorithm>

namespace {

// The page's index in the settings' saved page.
constexpr int64_t PanKouPage = 1;

}

void RaceFilterByPanKouViewController::loadView()
{
    setPageView(std::make_shared<RaceFilterByPanKouView>());
}

RaceFilterByObject::FilterType RaceFilterByPanKouViewController::filterType()
{
    // Any index other than DaXiao, a missing selection included, counts as the handicap; keyOf
    // makes the same choice, so type and keys agree.
    return toolbar().selectedIndex() == DaXiao ? RaceFilterByObject::FilterType::ByDaXiaoQiu : RaceFilterByObject::FilterType::ByRangQiu;
}

std::string RaceFilterByPanKouViewController::keyOf(const ResRace& race) const
{
    const bool daXiao = toolbar().selectedIndex() == DaXiao;
    return daXiao ? raceDaXiaoQiuKey(&race) : raceRangQiuKey(&race);
}

std::vector<RaceFilterGroup> RaceFilterByPanKouViewController::makeGroups() const
{
    auto groups = groupByKey(originalDataSource());
    std::stable_sort(groups.begin(), groups.end(), [](const RaceFilterGroup& a, const RaceFilterGroup& b) {
        return raceLineOrderValue(a.key) < raceLineOrderValue(b.key);
    });
    return groups;
}

uint64_t RaceFilterByPanKouViewController::initialQuickChoice() const
{
    const auto& settings = KXConfigManager::sharedInstance();
    // Both saved values must match, because the second one depends on the page: 1 and 1 means
    // over/under, while 0 and 1 was the league page's "simplified" and gives the handicap here.
    return settings.raceFilterByLevel1() == PanKouPage && settings.raceFilterByLevel2() == static_cast<int64_t>(DaXiao) ? DaXiao : RangQiu;
}

void RaceFilterByPanKouViewController::willRebuildGrid()
{
    // The cast relies on loadView, whose RaceFilterByPanKouView creates its grid as this type.
    static_cast<MultiButtonPanKouSelectView&>(*pageView().selectView()).setRaceFilterByType(filterType());
}
