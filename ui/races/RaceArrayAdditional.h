#pragma once

#include "service/models/ResLeague.h"
#include "service/models/ResPanKou.h"
#include "service/models/ResRace.h"
#include "service/models/ResRecommendDetail.h"
#include "ui/races/RaceQuickFilter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The operations on match lists: grouping by league, by opening odds line or by match, the orders
// of line groups and league groups, selection by league mark, the quick filter and the hidden-value
// filters. Each returns a new list; the elements are the receiver's, shared, never copied, and the
// receiver is left as it was. A group is never empty and keeps its elements in input order; groups
// stand in the order their keys first appeared unless an order is asked for. None of them talks to
// the server, reads the settings or touches the screen; the only outside value they read is the
// localized "empty" text that the odds models hold in place of a missing line. Any thread.
//
// The templates take lists of any match class (ResRace, ResRaceLive) and keep that class.

// The number at the start of an odds line, read the same way in every locale: leading white space
// skipped, an optional sign, digits with an optional decimal point and digits, an optional
// exponent; the rest of the text is ignored ("0.5/1" and "0.5,1" read 0.5). The number is read in
// single precision. No text, or a text that does not begin with a number, reads 0.
float raceLineLeadingNumber(const std::optional<std::string>& text);
// The value an odds line is ordered by: 1000 for the "empty" text, else its leading number.
double raceLineOrderValue(const std::optional<std::string>& text);
// The league weight: 3 for zucai, plus 2 for jingcai, plus 1 for danchang; 0 without a league.
int raceLeagueWeight(const ResLeague*);
// Whether an opening corner line is present and not the "empty" text.
bool raceHasCornerLine(const ResRace&);
// The values the filters group and hide by, never missing: a match without a league record (or
// league id) has the no-value league "" (RaceNoLeagueKey); one without an opening odds record (or
// line) has the "empty" text, like a record whose line the feed did not give.
inline constexpr const char* RaceNoLeagueKey = "";
std::string raceLeagueKey(const ResRace*);
std::string raceRangQiuKey(const ResRace*);
std::string raceDaXiaoQiuKey(const ResRace*);

namespace raceArrayDetail {

template<typename T, typename KeyOf>
std::vector<std::vector<std::shared_ptr<T>>> groupInOrderOfFirstAppearance(const std::vector<std::shared_ptr<T>>& items, KeyOf keyOf)
{
    std::vector<std::vector<std::shared_ptr<T>>> groups;
    std::unordered_map<std::string, size_t> groupOfKey; // a present key's group
    for (const auto& item : items) {
        auto key = keyOf(item.get());
        if (!key) {
            groups.push_back({ item });
            continue;
        }
        auto [found, added] = groupOfKey.try_emplace(std::move(*key), groups.size());
        if (added)
            groups.push_back({ item });
        else
            groups[found->second].push_back(item);
    }
    return groups;
}

inline std::optional<std::string> leagueId(const ResRace* race)
{
    return race && race->league() ? race->league()->id() : std::nullopt;
}
inline std::optional<std::string> openingHandicap(const ResRace* race)
{
    return race && race->raceStart() ? race->raceStart()->rangFenHandicap() : std::nullopt;
}
inline std::optional<std::string> openingOverUnder(const ResRace* race)
{
    return race && race->raceStart() ? race->raceStart()->daxiaoHandicap() : std::nullopt;
}

template<typename T, typename KeyOf>
std::vector<std::vector<std::shared_ptr<T>>> groupByLine(const std::vector<std::shared_ptr<T>>& races, KeyOf keyOf)
{
    auto groups = groupInOrderOfFirstAppearance(races, keyOf);
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return raceLineOrderValue(keyOf(a.front().get())) < raceLineOrderValue(keyOf(b.front().get()));
    });
    return groups;
}

template<typename T, typename ValueOf>
std::vector<std::shared_ptr<T>> withoutHidden(const std::vector<std::shared_ptr<T>>& races, const std::vector<std::string>& hidden, ValueOf valueOf)
{
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& race : races) {
        if (race && std::find(hidden.begin(), hidden.end(), valueOf(race.get())) == hidden.end())
            kept.push_back(race);
    }
    return kept;
}

}

// Groups by the league id in order of first appearance (despite the name, nothing is sorted). A
// match without a league id starts a group of its own.
template<typename T>
std::vector<std::vector<std::shared_ptr<T>>> sortRacesByLeagueName(const std::vector<std::shared_ptr<T>>& races)
{
    return raceArrayDetail::groupInOrderOfFirstAppearance(races, raceArrayDetail::leagueId);
}

// Groups by the opening handicap line, the groups in ascending order of the line's value (stable).
template<typename T>
std::vector<std::vector<std::shared_ptr<T>>> sortRacesByRangQiu(const std::vector<std::shared_ptr<T>>& races)
{
    return raceArrayDetail::groupByLine(races, raceArrayDetail::openingHandicap);
}

// Groups by the opening over/under line, the groups in ascending order of the line's value (stable).
template<typename T>
std::vector<std::vector<std::shared_ptr<T>>> sortRacesByDaXiaoQiu(const std::vector<std::shared_ptr<T>>& races)
{
    return raceArrayDetail::groupByLine(races, raceArrayDetail::openingOverUnder);
}

// The matches whose league carries at least one requested mark, in input order; none requested
// gives none.
template<typename T>
std::vector<std::shared_ptr<T>> sortRacesByZuCai(const std::vector<std::shared_ptr<T>>& races, bool zuCai, bool jingCai, bool danChang)
{
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& race : races) {
        const ResLeague* league = race ? race->league().get() : nullptr;
        if (league && ((zuCai && league->isZuCai()) || (jingCai && league->isJingCai()) || (danChang && league->isDanChang())))
            kept.push_back(race);
    }
    return kept;
}

// The same groups in descending order of the league weight of each group's first match (stable).
template<typename T>
std::vector<std::vector<std::shared_ptr<T>>> sortRacesByImportant(const std::vector<std::vector<std::shared_ptr<T>>>& groups)
{
    auto ordered = groups;
    auto weight = [](const std::vector<std::shared_ptr<T>>& group) {
        return group.empty() || !group.front() ? 0 : raceLeagueWeight(group.front()->league().get());
    };
    std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) { return weight(a) > weight(b); });
    return ordered;
}

// The matches the quick filter keeps, in input order (see RaceQuickFilter).
template<typename T>
std::vector<std::shared_ptr<T>> filterRacesBy(const std::vector<std::shared_ptr<T>>& races, RaceQuickFilter code)
{
    if (code == RaceQuickFilter::All)
        return races;
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& race : races) {
        if (!race)
            continue;
        bool keep = (code == RaceQuickFilter::Focus && race->focus() >= 1)
            || (code == RaceQuickFilter::Corner && raceHasCornerLine(*race))
            || (code == RaceQuickFilter::Faved && race->isFaved());
        if (keep)
            kept.push_back(race);
    }
    return kept;
}

// The matches whose league (raceLeagueKey) is not hidden; a match without one stays unless the
// no-value league is hidden.
template<typename T>
std::vector<std::shared_ptr<T>> filterRacesByLeagueArray(const std::vector<std::shared_ptr<T>>& races, const std::vector<std::string>& hidden)
{
    return raceArrayDetail::withoutHidden(races, hidden, raceLeagueKey);
}

// The matches whose opening handicap line (raceRangQiuKey) is not hidden; a match without an odds
// record stays unless the "empty" text is hidden.
template<typename T>
std::vector<std::shared_ptr<T>> filterRacesByRangQiuArray(const std::vector<std::shared_ptr<T>>& races, const std::vector<std::string>& hidden)
{
    return raceArrayDetail::withoutHidden(races, hidden, raceRangQiuKey);
}

// The matches whose opening over/under line (raceDaXiaoQiuKey) is not hidden; as the handicap one.
template<typename T>
std::vector<std::shared_ptr<T>> filterRacesByDaxXiaoQiuArray(const std::vector<std::shared_ptr<T>>& races, const std::vector<std::string>& hidden)
{
    return raceArrayDetail::withoutHidden(races, hidden, raceDaXiaoQiuKey);
}

// Groups tips by the id of their match in order of first appearance.
std::vector<std::vector<std::shared_ptr<ResRecommendDetail>>> sortRecommendByRace(const std::vector<std::shared_ptr<ResRecommendDetail>>& tips);
