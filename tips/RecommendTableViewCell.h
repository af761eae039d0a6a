#pragma once

#include "kit/ui/TableViewCell.h"
#include "tips/RecommendDetailCellView.h"
#include "tips/RecommendTableViewCellDelegate.h"

#include <memory>
#include <string>

// The row of a match's tips tab: a white row holding the tip's summary with its author, and a
// hairline at the bottom. A tap on the author goes to the delegate. Main thread.
class RecommendTableViewCell : public kit::TableViewCell {
public:
    static constexpr double RowHeight = 75;

    RecommendTableViewCell(kit::TableViewCellStyle, std::string reuseIdentifier);

    const std::shared_ptr<RecommendDetailCellView>& recommendView() const { return m_recommendView; }
    const std::shared_ptr<kit::View>& hLineView() const { return m_hLineView; }
    std::shared_ptr<RecommendTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RecommendTableViewCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void userInfoClickButtonClick(kit::Control*);
    void layoutSubviews() override;

private:
    std::shared_ptr<RecommendDetailCellView> m_recommendView;
    std::shared_ptr<kit::View> m_hLineView;
    std::weak_ptr<RecommendTableViewCellDelegate> m_delegate;
};
