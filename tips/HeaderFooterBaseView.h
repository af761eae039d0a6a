#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Label;
}

// One section of a tall page of stacked sections (the tip form, the tip detail): a caption strip
// on the page's background, a white content block whose height the section decides, and a footer
// strip with an optional right-aligned note that always leaves a 10-point gap below the block.
// Every part spans the main screen's width. A page places each section at the height that
// getViewHeight gives, one under the other, and asks again on every layout pass, so a section
// that grows (the charge section with its price row) only asks the page for a layout. Sections set the caption, hide the caption strip when
// they want none, add their views to contentView and override doLayout (base's first) and
// getContentViewHeight. Main thread.
class HeaderFooterBaseView : public kit::View {
public:
    explicit HeaderFooterBaseView(const kit::Rect& frame = {});

    kit::View& headerView() const { return *m_headerView; }
    kit::Label& headerTitleLabel() const { return *m_headerTitleLabel; }
    kit::View& contentView() const { return *m_contentView; }
    kit::View& footerView() const { return *m_footerView; }
    kit::Label& footerTitleLabel() const { return *m_footerTitleLabel; }

    void layoutSubviews() override;
    // Places the caption strip, the content block and the footer strip.
    virtual void doLayout();
    // The height of the content block; the base has none.
    virtual double getContentViewHeight() const;
    // Lays the section out and gives its whole height: caption strip, content and footer strip.
    double getViewHeight();

private:
    std::shared_ptr<kit::View> m_headerView;
    std::shared_ptr<kit::Label> m_headerTitleLabel;
    std::shared_ptr<kit::View> m_contentView;
    std::shared_ptr<kit::View> m_footerView;
    std::shared_ptr<kit::Label> m_footerTitleLabel;
};
