#pragma once

#include "races/RaceFilterByObject.h"
#include "races/RaceFilterPageViewController.h"

// The odds-line page of the filter screen: one button per opening line of the market chosen above
// the grid (handicap or over/under), lines in ascending order of their value with the "empty" line
// (no line, or no odds record at all) counted as 1000. Every change of market starts with every
// line shown. The hidden values are line texts.
class RaceFilterByPanKouViewController : public RaceFilterPageViewController {
public:
    enum Market : uint64_t {
        RangQiu = 0,
        DaXiao = 1,
    };

    void loadView() override;
    // ByRangQiu or ByDaXiaoQiu, by the market on the toolbar.
    RaceFilterByObject::FilterType filterType();

protected:
    std::string keyOf(const ResRace&) const override;
    std::vector<RaceFilterGroup> makeGroups() const override;
    std::vector<std::string> createNewSelectArray() const override { return {}; }
    uint64_t initialQuickChoice() const override;
    void willRebuildGrid() override;
};
