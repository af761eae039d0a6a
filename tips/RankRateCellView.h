#pragma once

#include "tips/RankListCellBaseView.h"

#include <string>

// The row content of the professional and loser rankings: under the name the period's tips count,
// and two figure columns, the win rate and the return rate. Main thread.
class RankRateCellView : public RankListCellBaseView {
public:
    RankRateCellView();

    const std::shared_ptr<kit::Label>& raceCountLabel() const { return m_raceCountLabel; }
    const std::shared_ptr<kit::Label>& winRateLabel() const { return m_winRateLabel; }
    const std::shared_ptr<kit::Label>& returnRateLabel() const { return m_returnRateLabel; }

    // The values as the server gives them.
    void setRaceCount(const std::string&);
    void setWinRate(const std::string&);
    void setReturnRate(const std::string&);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_raceCountLabel;
    std::shared_ptr<kit::Label> m_winRateLabel;
    std::shared_ptr<kit::Label> m_returnRateLabel;
};
