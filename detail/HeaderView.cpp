/*
 * Sets up a section's caption strip and body, and takes both the total height and the body's frame
 * from the virtual getContentViewHeight(). A subclass overrides that one method and the two stay
 * in agreement.
 */
#include "detail/HeaderView.h"

#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double HeaderCaptionFontSize = 10;
constexpr double HeaderCaptionLeft = 10;

}

HeaderView::HeaderView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_headerContentView->setBackgroundColor(ColorAdditional::analysisHeaderGrayColor());
    m_headerLabel->setFont(FontAdditional::defaultFontWithSize(HeaderCaptionFontSize));
    m_headerLabel->setTextColor(ColorAdditional::analysisGrayColor());
    m_headerContentView->addSubview(m_headerLabel);
    m_contentView->setBackgroundColor(std::nullopt);
    addSubview(m_headerContentView);
    addSubview(m_contentView);
}

double HeaderView::getContentViewHeight() const
{
    return 0;
}

double HeaderView::getViewHeight() const
{
    double content = getContentViewHeight();
    // A body of 60 gives 80; a body of 0 drops the strip's 20 as well.
    return content == 0 ? 0 : content + HeaderHeight;
}

void HeaderView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_headerContentView->setFrame({ 0, 0, width, HeaderHeight });
    kit::Size caption = m_headerLabel->sizeThatFits({});
    // Centres the caption in the strip: a text 12 high gets y 4.
    m_headerLabel->setFrame({ HeaderCaptionLeft, (HeaderHeight - caption.height) / 2, caption.width, caption.height });
    m_contentView->setFrame({ 0, HeaderHeight, width, getContentViewHeight() });
}
