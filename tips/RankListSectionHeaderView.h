#pragma once

#include "tips/RankWealthSectionHeaderView.h"

// The column header of the professional and loser rankings: rank, user, win rate and return rate.
// Main thread.
class RankListSectionHeaderView : public RankWealthSectionHeaderView {
public:
    RankListSectionHeaderView();

    const std::shared_ptr<kit::Label>& label4() const { return m_label4; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_label4;
};
