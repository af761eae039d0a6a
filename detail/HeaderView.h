#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <memory>

// A titled section of the analysis: a 20-point caption strip (headerLabel, set by the subclass) over
// a body (contentView) as tall as getContentViewHeight(). A section whose body has no height takes
// no room at all, strip included. Subclasses add their views to contentView and lay them out after
// this layout. Main thread.
class HeaderView : public kit::View {
public:
    static constexpr double HeaderHeight = 20;

    explicit HeaderView(const kit::Rect& frame = {});

    kit::View& headerContentView() const { return *m_headerContentView; }
    kit::Label& headerLabel() const { return *m_headerLabel; }
    kit::View& contentView() const { return *m_contentView; }

    // The body's height; 0 here.
    virtual double getContentViewHeight() const;
    // 0 without a body, else the body and the strip.
    double getViewHeight() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_headerContentView = std::make_shared<kit::View>();
    std::shared_ptr<kit::Label> m_headerLabel = std::make_shared<kit::Label>();
    std::shared_ptr<kit::View> m_contentView = std::make_shared<kit::View>();
};
