#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// The column header of the wealth ranking: rank, user and wealth over the rows' columns, a hairline
// at the bottom. Main thread.
class RankWealthSectionHeaderView : public kit::View {
public:
    RankWealthSectionHeaderView();

    const std::shared_ptr<kit::Label>& label1() const { return m_label1; }
    const std::shared_ptr<kit::Label>& label2() const { return m_label2; }
    const std::shared_ptr<kit::Label>& label3() const { return m_label3; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

    void layoutSubviews() override;

protected:
    static std::shared_ptr<kit::Label> makeLabel(const char* key);
    // Fits the label and centres it on x, vertically in the header.
    void placeLabel(kit::Label&, double centreX);

private:
    std::shared_ptr<kit::Label> m_label1;
    std::shared_ptr<kit::Label> m_label2;
    std::shared_ptr<kit::Label> m_label3;
    std::shared_ptr<kit::View> m_lineView;
};
