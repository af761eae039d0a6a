#pragma once

#include "races/RaceFilterPageViewController.h"

// The league page of the filter screen: one button per league of the live matches, heavier leagues
// (zucai 3 + jingcai 2 + danchang 1) first, under the quick choices "all", "simplified" (any of
// the three marks), "zucai", "jingcai" and "danchang", each of which hides the leagues it does not
// keep. Matches without a league share the no-value button. The hidden values are league ids.
class RaceFilterByLeagueViewController : public RaceFilterPageViewController {
public:
    enum QuickChoice : uint64_t {
        All = 0,
        Simplified = 1,
        ZuCai = 2,
        JingCai = 3,
        DanChang = 4,
    };

    void loadView() override;

protected:
    // The league page's name for showing the league of group `index` again.
    void removeLeagueFromSelectArray(size_t index) { removeDataFromSelectArray(index); }
    // The hidden set that keeps only the leagues of the matches `kept`: the league of every group
    // none of them belongs to, in display order.
    std::vector<std::string> createNewSelectArrayBaseArray(const Races& kept) const;

    std::string keyOf(const ResRace&) const override;
    std::vector<RaceFilterGroup> makeGroups() const override;
    std::vector<std::string> createNewSelectArray() const override;
    uint64_t initialQuickChoice() const override;
};
