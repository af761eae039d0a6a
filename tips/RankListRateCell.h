#pragma once

#include "kit/ui/TableViewCell.h"
#include "tips/RankListCellBaseView.h"
#include "tips/RankListRateCellDelegate.h"

#include <memory>
#include <string>

// A row of the professional and loser rankings: a RankRateCellView filling the row, whose follow
// button is reported to the delegate (a row without one ignores the tap). Main thread.
class RankListRateCell : public kit::TableViewCell {
public:
    RankListRateCell(kit::TableViewCellStyle, std::string reuseIdentifier);

    // The row's content (a RankRateCellView here, a RankWealthCellView in the wealth row).
    const std::shared_ptr<RankListCellBaseView>& rateCellView() const { return m_rateCellView; }

    std::shared_ptr<RankListRateCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RankListRateCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void followButtonClick(kit::Control*);
    void layoutSubviews() override;

protected:
    RankListRateCell(kit::TableViewCellStyle, std::string reuseIdentifier, std::shared_ptr<RankListCellBaseView> content);

private:
    std::shared_ptr<RankListCellBaseView> m_rateCellView;
    std::weak_ptr<RankListRateCellDelegate> m_delegate;
};
