#pragma once

#include "races/MultiButtonSelectView.h"

// The league page's grid: an entry is a RaceFilterGroup of one league; the button reads "short
// name（count unit）" (no unit on the short phones; the no-value group is named "filter_no_league")
// and starts unselected when the league id is among the hidden values.
class MultiButtonLeagueSelectView : public MultiButtonSelectView {
protected:
    void setTextForButton(kit::Button&, const Entry&) override;
};
