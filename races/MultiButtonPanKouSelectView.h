#pragma once

#include "races/MultiButtonSelectView.h"
#include "races/RaceFilterByObject.h"

// The odds-line page's grid: an entry is a RaceFilterGroup of one opening line of the market
// `raceFilterByType` (ByRangQiu or ByDaXiaoQiu); the button reads "line（count unit）", the
// "empty" line as "filter_no_pankou", and starts unselected when the line text is among the hidden
// values. Any other type leaves the button untitled and unselected.
class MultiButtonPanKouSelectView : public MultiButtonSelectView {
public:
    RaceFilterByObject::FilterType raceFilterByType() const { return m_raceFilterByType; }
    void setRaceFilterByType(RaceFilterByObject::FilterType type) { m_raceFilterByType = type; }

protected:
    void setTextForButton(kit::Button&, const Entry&) override;

private:
    RaceFilterByObject::FilterType m_raceFilterByType = RaceFilterByObject::FilterType::None;
};
