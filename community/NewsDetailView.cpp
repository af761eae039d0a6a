/*
 * Stacks two child views: the comment bar keeps a fixed strip at the bottom and the content area
 * takes the height that remains.
 */
#include "community/NewsDetailView.h"

#include "community/PostCommentsView.h"
#include "ui/ColorAdditional.h"

#include <algorithm>

NewsDetailView::NewsDetailView(const kit::Rect& frame)
    : kit::View(frame)
    , m_contentView(std::make_shared<kit::View>())
    , m_postCommentsView(std::make_shared<PostCommentsView>())
{
    setBackgroundColor(ColorAdditional::backgroundGrayColor());
    addSubview(m_contentView);
    addSubview(m_postCommentsView);
}

NewsDetailView::~NewsDetailView() = default;

void NewsDetailView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // Clamped so that a view shorter than the bar gets an empty area, not a negative height: 600
    // gives 550, 30 gives 0.
    const double listHeight = std::max(0.0, height - BarHeight);
    m_contentView->setFrame({ 0, 0, width, listHeight });
    m_postCommentsView->setFrame({ 0, listHeight, width, BarHeight });
    m_contentView->setNeedsLayout();
    m_postCommentsView->setNeedsLayout();
}
