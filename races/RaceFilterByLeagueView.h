#pragma once

#include "races/RaceFilterPageView.h"

// The league page's view: the quick choices "all", "simplified", "zucai", "jingcai" and "danchang"
// (toolbar indexes 0 to 4, in that order) over the grid of leagues. Main thread.
class RaceFilterByLeagueView : public RaceFilterPageView {
public:
    RaceFilterByLeagueView();

    const std::shared_ptr<kit::Button>& allButton() const { return buttons()[0]; }
    const std::shared_ptr<kit::Button>& simplifiedButton() const { return buttons()[1]; }
    const std::shared_ptr<kit::Button>& zucaiButton() const { return buttons()[2]; }
    const std::shared_ptr<kit::Button>& jingcaiButton() const { return buttons()[3]; }
    const std::shared_ptr<kit::Button>& danchangButton() const { return buttons()[4]; }
};
