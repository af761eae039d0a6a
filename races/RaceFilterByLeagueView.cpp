/*
 * Gives the shared page view the league grid and its five choices.
 */
#include "races/RaceFilterByLeagueView.h"

#include "races/MultiButtonLeagueSelectView.h"

RaceFilterByLeagueView::RaceFilterByLeagueView()
    : RaceFilterPageView(std::make_shared<MultiButtonLeagueSelectView>(), { "all", "simplified", "zucai", "jingcai", "danchang" })
{
}
