#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// A section of the tall stacked pages (the tip form, the tip detail): a caption strip on the page's
// background, a white content block whose height the section decides (getContentViewHeight), and a
// footer strip with an optional right-aligned note that always leaves a 10-point gap. The page asks
// getViewHeight (which lays the section out) and stacks the sections at the full width. Every
// section spans the main screen's width, whatever its own frame. Main thread.
class HeaderFooterBaseView : public kit::View {
public:
    HeaderFooterBaseView();

    const std::shared_ptr<kit::View>& headerView() const { return m_headerView; }
    const std::shared_ptr<kit::Label>& headerTitleLabel() const { return m_headerTitleLabel; }
    const std::shared_ptr<kit::View>& contentView() const { return m_contentView; }
    const std::shared_ptr<kit::View>& footerView() const { return m_footerView; }
    const std::shared_ptr<kit::Label>& footerTitleLabel() const { return m_footerTitleLabel; }

    void layoutSubviews() override;
    // Places the caption strip, the content block and the footer strip; sections place their own
    // views in the content block after calling it.
    virtual void doLayout();
    // The content block's height; 0 here.
    virtual double getContentViewHeight();
    // Lays the section out and gives the bottom of its footer strip.
    double getViewHeight();

private:
    std::shared_ptr<kit::View> m_headerView;
    std::shared_ptr<kit::Label> m_headerTitleLabel;
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<kit::View> m_footerView;
    std::shared_ptr<kit::Label> m_footerTitleLabel;
};
