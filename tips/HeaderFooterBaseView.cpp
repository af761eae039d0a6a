/*
 * Stacks three strips from the top down, each starting where the one above ends, so a change in
 * caption or content height moves everything below it. Both a layout pass and a height query run
 * the same virtual doLayout, so a subclass's override takes part in either. Widths come from the
 * main screen rather than the view's own bounds, so the height can be asked before the section has
 * a frame.
 */
#include "tips/HeaderFooterBaseView.h"

#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TextInset = 10;
constexpr double TextTop = 5;
// Twice TextTop, which leaves 5 points above and 5 below the text; change the two together.
constexpr double StripPadding = 10;
constexpr double CaptionFontSize = 10;
constexpr const char* CaptionColor = "9C9FA2";
constexpr const char* FooterColor = "C2C1C3";

}

HeaderFooterBaseView::HeaderFooterBaseView(const kit::Rect& frame)
    : kit::View(frame)
    , m_headerView(std::make_shared<kit::View>())
    , m_headerTitleLabel(std::make_shared<kit::Label>())
    , m_contentView(std::make_shared<kit::View>())
    , m_footerView(std::make_shared<kit::View>())
    , m_footerTitleLabel(std::make_shared<kit::Label>())
{
    m_headerTitleLabel->setFont(FontAdditional::defaultBoldFontWithSize(CaptionFontSize));
    m_headerTitleLabel->setTextColor(kit::Color::colorWithHexRGB(CaptionColor));
    m_headerTitleLabel->setNumberOfLines(1);
    m_headerView->addSubview(m_headerTitleLabel);
    addSubview(m_headerView);
    m_contentView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(m_contentView);
    m_footerTitleLabel->setFont(FontAdditional::defaultBoldFontWithSize(CaptionFontSize));
    m_footerTitleLabel->setTextColor(kit::Color::colorWithHexRGB(FooterColor));
    m_footerTitleLabel->setTextAlignment(kit::TextAlignment::Right);
    m_footerTitleLabel->setNumberOfLines(1);
    m_footerView->addSubview(m_footerTitleLabel);
    addSubview(m_footerView);
}

void HeaderFooterBaseView::layoutSubviews()
{
    kit::View::layoutSubviews();
    doLayout();
}

void HeaderFooterBaseView::doLayout()
{
    const double width = kit::Screen::mainScreen().bounds().width();
    const double textWidth = width - 2 * TextInset;
    kit::Size caption = m_headerTitleLabel->sizeThatFits({ textWidth, 0 });
    caption.width = std::min(caption.width, textWidth);
    // A hidden caption strip collapses to zero height, so the content block starts at 0.
    if (m_headerView->isHidden()) {
        m_headerView->setFrame({ 0, 0, width, 0 });
        m_headerTitleLabel->setFrame({ TextInset, TextTop, caption.width, 0 });
    } else {
        m_headerView->setFrame({ 0, 0, width, caption.height + StripPadding });
        m_headerTitleLabel->setFrame({ TextInset, TextTop, caption.width, caption.height });
    }
    m_contentView->setFrame({ 0, m_headerView->frame().maxY(), width, getContentViewHeight() });
    const double footerHeight = m_footerTitleLabel->sizeThatFits({ textWidth, 0 }).height;
    m_footerView->setFrame({ 0, m_contentView->frame().maxY(), width, footerHeight + StripPadding });
    // The label takes the full text width, unlike the caption, so that right alignment has room to
    // act.
    m_footerTitleLabel->setFrame({ TextInset, TextTop, textWidth, footerHeight });
}

double HeaderFooterBaseView::getContentViewHeight() const
{
    return 0;
}

double HeaderFooterBaseView::getViewHeight()
{
    // Laying out first keeps the result current: with 12-point texts and 100 points of content,
    // the strips end at 22, 122 and 144.
    doLayout();
    return m_footerView->frame().maxY();
}
