#pragma once

#include "ui/races/RaceTableViewCell.h"

#include <memory>

// A past match in the history tab: the match row of the lists, framed by hairlines at the left and
// right of its white card and, on the first row, at its top. Main thread.
class RaceHistoryTableViewCell : public RaceTableViewCell {
public:
    RaceHistoryTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

    bool isFirstRow() const { return m_isFirstRow; }
    // Shows or hides the top hairline.
    void setIsFirstRow(bool);

    const std::shared_ptr<kit::View>& topLineView() const { return m_topLineView; }
    const std::shared_ptr<kit::View>& leftLineView() const { return m_leftLineView; }
    const std::shared_ptr<kit::View>& rightLineView() const { return m_rightLineView; }

    void layoutSubviews() override;

private:
    bool m_isFirstRow = false;
    std::shared_ptr<kit::View> m_topLineView;
    std::shared_ptr<kit::View> m_leftLineView;
    std::shared_ptr<kit::View> m_rightLineView;
};
