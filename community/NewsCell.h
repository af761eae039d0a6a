#pragma once

#include "community/NewsCellDelegate.h"
#include "community/NewsImageViewDelegate.h"
#include "kit/ui/TableViewCell.h"

#include <memory>
#include <string>

class NewsCellView;

// A feed's post row: a 5-pt grey gap between two hairlines (the first row of a list hides the
// upper one), then the post. Its taps (pictures, avatar and name, the arrow) go to the delegate.
// Main thread.
class NewsCell : public kit::TableViewCell, public NewsImageViewDelegate {
public:
    static constexpr double GapHeight = 5;

    NewsCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<NewsCellView>& newsCellView() const { return m_newsCellView; }
    const std::shared_ptr<kit::View>& headView() const { return m_headView; }
    const std::shared_ptr<kit::View>& lineView1() const { return m_lineView1; }
    const std::shared_ptr<kit::View>& lineView2() const { return m_lineView2; }

    bool isFirstRow() const { return m_isFirstRow; }
    void setIsFirstRow(bool);

    std::shared_ptr<NewsCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NewsCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void doLayout();
    // The gap and the post's height.
    double getCellHeight();

    void newsImageViewDidClick(NewsImageView&, long index) override;
    void actionButtonClick(kit::Control*);
    void userInfoClickButtonClick(kit::Control*);
    void layoutSubviews() override;

private:
    // The grid reports to the row once the row is owned (a shared object), at its first layout.
    void wireGrid();

    bool m_isFirstRow = false;
    bool m_gridWired = false;
    std::weak_ptr<NewsCellDelegate> m_delegate;
    std::shared_ptr<kit::View> m_headView;
    std::shared_ptr<NewsCellView> m_newsCellView;
    std::shared_ptr<kit::View> m_lineView1;
    std::shared_ptr<kit::View> m_lineView2;
};
