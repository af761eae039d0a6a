#pragma once

#include "races/RaceFilterPageView.h"

// The odds-line page's view: the markets "filter_rangqiu" (the handicap, toolbar index 0) and
// "filter_daxiaoqiu" (the over/under goal line, index 1) over the grid of lines. Main thread.
class RaceFilterByPanKouView : public RaceFilterPageView {
public:
    RaceFilterByPanKouView();

    const std::shared_ptr<kit::Button>& rangQiuButton() const { return buttons()[0]; }
    const std::shared_ptr<kit::Button>& daXiaoButton() const { return buttons()[1]; }
};
