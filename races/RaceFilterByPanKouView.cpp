/*
 * Gives the shared page view the odds-line grid and its two markets.
 */
#include "races/RaceFilterByPanKouView.h"

#include "races/MultiButtonPanKouSelectView.h"

RaceFilterByPanKouView::RaceFilterByPanKouView()
    : RaceFilterPageView(std::make_shared<MultiButtonPanKouSelectView>(), { "filter_rangqiu", "filter_daxiaoqiu" })
{
}
