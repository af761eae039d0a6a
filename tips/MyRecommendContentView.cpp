/*
 * Lays out a two-button toolbar with an indicator above an area that takes the remaining height.
 * The buttons share one style and differ only in their title; no tap is handled here.
 */
#include "tips/MyRecommendContentView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/ToolBarIndicator.h"

#include <algorithm>

namespace {

constexpr double ToolbarTop = -1;
constexpr double ToolbarHeight = 38;
constexpr double ButtonFontSize = 12;
constexpr const char* TitleColor = "73A795";

std::shared_ptr<kit::Button> makeTabButton(const char* titleKey)
{
    auto button = std::make_shared<kit::Button>();
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ButtonFontSize));
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::colorWithHexRGB(TitleColor), kit::ControlStateNormal);
    // Pressed and selected share one colour, so a button's title doesn't change colour when a
    // press turns into a selection.
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateHighlighted);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
    return button;
}

}

MyRecommendContentView::MyRecommendContentView()
    : m_toolbar(std::make_shared<IndicatorToolbar>())
    , m_myPostRecommendButton(makeTabButton("my_post_recommend"))
    , m_myBuyRecommendButton(makeTabButton("my_buy_recommend"))
    , m_bottomContentView(std::make_shared<kit::View>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    m_toolbar->setIndicator(std::make_shared<ToolBarIndicator>());
    m_toolbar->setButtons({ m_myPostRecommendButton, m_myBuyRecommendButton });
    addSubview(m_bottomContentView);
    // Added after the bottom view, so the toolbar is drawn on top where the two overlap.
    addSubview(m_toolbar);
}

void MyRecommendContentView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_toolbar->setFrame({ 0, ToolbarTop, width, ToolbarHeight });
    // The toolbar starts one point above the view, so the area below begins at 37: a height of 667
    // leaves it 630, and a height under 37 leaves 0.
    const double bottomTop = ToolbarTop + ToolbarHeight;
    m_bottomContentView->setFrame({ 0, bottomTop, width, std::max(0.0, bounds().height() - bottomTop) });
}
