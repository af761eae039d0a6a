/*
 * Supplies the league rules to the shared filter page: the key of a match, the order of the groups
 * and the leagues a quick choice hides. A quick choice first picks the matches to keep, then hides
 * the displayed groups whose key none of them has, so grouping and comparison must use the same
 * key.
 */
#include "races/RaceFilterByLeagueViewController.h"

#include "races/RaceFilterByLeagueView.h"
#include "service/KXConfigManager.h"
#include "service/models/ResLeague.h"
#include "ui/races/RaceArrayAdditional.h"

#include <algorithm>

namespace {

// The page's index in the settings' saved page.
constexpr int64_t LeaguePage = 0;

}

void RaceFilterByLeagueViewController::loadView()
{
    setPageView(std::make_shared<RaceFilterByLeagueView>());
}

std::string RaceFilterByLeagueViewController::keyOf(const ResRace& race) const
{
    return raceLeagueKey(&race);
}

std::vector<RaceFilterGroup> RaceFilterByLeagueViewController::makeGroups() const
{
    auto groups = groupByKey(originalDataSource());
    // The sort is stable, so leagues of equal weight keep the order groupByKey gave them. Reading
    // front() relies on no group being empty.
    std::stable_sort(groups.begin(), groups.end(), [](const RaceFilterGroup& a, const RaceFilterGroup& b) {
        return raceLeagueWeight(a.races.front()->league().get()) > raceLeagueWeight(b.races.front()->league().get());
    });
    return groups;
}

std::vector<std::string> RaceFilterByLeagueViewController::createNewSelectArray() const
{
    const uint64_t choice = toolbar().selectedIndex();
    if (choice == All || choice == IndicatorToolbar::NotFound)
        return {};
    // Simplified switches on all three marks, a single choice only its own.
    const bool zuCai = choice == ZuCai || choice == Simplified;
    const bool jingCai = choice == JingCai || choice == Simplified;
    const bool danChang = choice == DanChang || choice == Simplified;
    return createNewSelectArrayBaseArray(sortRacesByZuCai(originalDataSource(), zuCai, jingCai, danChang));
}

std::vector<std::string> RaceFilterByLeagueViewController::createNewSelectArrayBaseArray(const Races& keptRaces) const
{
    std::vector<std::string> kept;
    for (const auto& race : keptRaces)
        kept.push_back(raceLeagueKey(race.get()));
    std::vector<std::string> hidden;
    // One kept match keeps its whole league: with groups A, B and C and kept matches in A and C,
    // only B is hidden. With no kept match every group is hidden.
    for (const auto& group : dataSource()) {
        if (std::find(kept.begin(), kept.end(), group.key) == kept.end())
            hidden.push_back(group.key);
    }
    return hidden;
}

uint64_t RaceFilterByLeagueViewController::initialQuickChoice() const
{
    const auto& settings = KXConfigManager::sharedInstance();
    // The saved choice counts only when the league page was the one saved; a negative value
    // becomes 0, which is All.
    return settings.raceFilterByLevel1() == LeaguePage ? static_cast<uint64_t>(std::max<int64_t>(0, settings.raceFilterByLevel2())) : All;
}
