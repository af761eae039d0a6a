#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewHeaderFooterView.h"

#include <memory>

// The column titles of the odds history, on the row's grid: the clock picture over the minute,
// the market's picture over the score, the three odds titles and "race_time". Main thread.
class PanKouHistoryTableViewHeaderView : public kit::TableViewHeaderFooterView {
public:
    explicit PanKouHistoryTableViewHeaderView(std::string reuseIdentifier = {});
    explicit PanKouHistoryTableViewHeaderView(const kit::Rect& frame);

    const std::shared_ptr<kit::ImageView>& imageView1() const { return m_imageView1; }
    const std::shared_ptr<kit::ImageView>& imageView2() const { return m_imageView2; }
    const std::shared_ptr<kit::Label>& label1() const { return m_label1; }
    const std::shared_ptr<kit::Label>& label2() const { return m_label2; }
    const std::shared_ptr<kit::Label>& label3() const { return m_label3; }
    const std::shared_ptr<kit::Label>& label4() const { return m_label4; }

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<kit::ImageView> m_imageView1;
    std::shared_ptr<kit::ImageView> m_imageView2;
    std::shared_ptr<kit::Label> m_label1;
    std::shared_ptr<kit::Label> m_label2;
    std::shared_ptr<kit::Label> m_label3;
    std::shared_ptr<kit::Label> m_label4;
};
