#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/TableViewCell.h"
#include "tips/MyRecommendTableViewCellDelegate.h"
#include "tips/RecommendDetailCellView.h"

#include <memory>
#include <string>

// The row of the tip lists grouped by match (one's own posted tips, another user's tips): the tip's
// summary without its author on a white band inset from the sides, a hairline under it, and the
// rounded closing picture instead of both on a group's last row. Main thread.
class MyRecommendTableViewCell : public kit::TableViewCell {
public:
    static constexpr double RowHeight = 75;

    MyRecommendTableViewCell(kit::TableViewCellStyle, std::string reuseIdentifier);

    const std::shared_ptr<kit::View>& whiteBackgroundView() const { return m_whiteBackgroundView; }
    const std::shared_ptr<kit::View>& bottomLineView() const { return m_bottomLineView; }
    const std::shared_ptr<kit::ImageView>& roundCornerBackgroundView() const { return m_roundCornerBackgroundView; }
    const std::shared_ptr<RecommendDetailCellView>& recommendDetailView() const { return m_recommendDetailView; }
    std::shared_ptr<MyRecommendTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<MyRecommendTableViewCellDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isLastRow() const { return m_isLastRow; }
    // The group's closing row: the rounded picture instead of the white band and the hairline.
    void setIsLastRow(bool);

    void userInfoClickButtonClick(kit::Control*);
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_whiteBackgroundView;
    std::shared_ptr<kit::View> m_bottomLineView;
    std::shared_ptr<kit::ImageView> m_roundCornerBackgroundView;
    std::shared_ptr<RecommendDetailCellView> m_recommendDetailView;
    std::weak_ptr<MyRecommendTableViewCellDelegate> m_delegate;
    bool m_isLastRow = false;
};
