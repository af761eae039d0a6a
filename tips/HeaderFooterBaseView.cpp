#include "tips/HeaderFooterBaseView.h"

#include "kit/ui/Screen.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double CaptionFontSize = 10;
constexpr const char* CaptionColor = "9C9FA2";
constexpr const char* FooterColor = "C2C1C3";
constexpr double SideMargin = 10;
constexpr double TextTop = 5;
constexpr double StripPadding = 10;

}

HeaderFooterBaseView::HeaderFooterBaseView()
    : m_headerView(std::make_shared<kit::View>())
    , m_headerTitleLabel(std::make_shared<kit::Label>())
    , m_contentView(std::make_shared<kit::View>())
    , m_footerView(std::make_shared<kit::View>())
    , m_footerTitleLabel(std::make_shared<kit::Label>())
{
    m_headerTitleLabel->setFont(FontAdditional::defaultBoldFontWithSize(CaptionFontSize));
    m_headerTitleLabel->setTextColor(kit::Color::colorWithHexRGB(CaptionColor));
    m_headerView->addSubview(m_headerTitleLabel);
    addSubview(m_headerView);
    m_contentView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(m_contentView);
    m_footerTitleLabel->setFont(FontAdditional::defaultBoldFontWithSize(CaptionFontSize));
    m_footerTitleLabel->setTextColor(kit::Color::colorWithHexRGB(FooterColor));
    m_footerTitleLabel->setTextAlignment(kit::TextAlignment::Right);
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
    const double textWidth = width - 2 * SideMargin;
    constexpr double Unbounded = std::numeric_limits<double>::max();
    const auto caption = m_headerTitleLabel->sizeThatFits({ textWidth, Unbounded });
    if (m_headerView->isHidden()) {
        m_headerView->setFrame({ 0, 0, width, 0 });
        m_headerTitleLabel->setFrame({ SideMargin, TextTop, caption.width, 0 });
    } else {
        m_headerView->setFrame({ 0, 0, width, caption.height + StripPadding });
        m_headerTitleLabel->setFrame({ SideMargin, TextTop, caption.width, caption.height });
    }
    m_contentView->setFrame({ 0, m_headerView->frame().maxY(), width, getContentViewHeight() });
    const double footerHeight = m_footerTitleLabel->sizeThatFits({ textWidth, Unbounded }).height;
    m_footerView->setFrame({ 0, m_contentView->frame().maxY(), width, footerHeight + StripPadding });
    m_footerTitleLabel->setFrame({ SideMargin, TextTop, textWidth, footerHeight });
}

double HeaderFooterBaseView::getContentViewHeight()
{
    return 0;
}

double HeaderFooterBaseView::getViewHeight()
{
    doLayout();
    return m_footerView->frame().maxY();
}
