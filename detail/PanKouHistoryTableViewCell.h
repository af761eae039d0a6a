#pragma once

#include "detail/PanKouHistoryRowContent.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <array>
#include <memory>

// A row of the odds history: six columns (minute, score, first odds, line, second odds, time)
// between hairlines. The first two columns are narrow (40 points on short screens, 50 otherwise),
// the other four share the rest. Main thread.
class PanKouHistoryTableViewCell : public kit::TableViewCell {
public:
    PanKouHistoryTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

    // The width of each of the first two columns.
    static double narrowColumnWidth();

    // Writes every text, colour and cell background of the content.
    void setContent(const PanKouHistoryRowContent&);

    const std::shared_ptr<kit::Label>& label(size_t index) const { return m_labels[index]; }
    const std::shared_ptr<kit::View>& vlineView(size_t index) const { return m_vlineViews[index]; }
    const std::shared_ptr<kit::View>& bottomLineView() const { return m_bottomLineView; }

    void layoutSubviews() override;

private:
    std::array<std::shared_ptr<kit::Label>, 6> m_labels;
    std::array<std::shared_ptr<kit::View>, 5> m_vlineViews;
    std::shared_ptr<kit::View> m_bottomLineView;
};
