/*
 * Builds the bar, the feed area and the add button, and stacks them. It holds no feed itself:
 * NewsContentViewController puts the chosen one into bottomView and listens to the toolbar and the
 * add button. layoutSubviews gives the bar a fixed height and the feed area the rest.
 */
#include "community/NewsContentView.h"

#include "community/AddNewsButton.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/IndicatorToolbar.h"
#include "ui/ToolBarIndicator.h"

namespace {

constexpr double ToolbarTop = -1;
constexpr double ToolbarHeight = 35;
constexpr double ButtonFontSize = 12;
constexpr const char* NewsContentTitleColor = "73A795";
constexpr const char* SelectedColor = "FFE600";

// Both bar buttons are made here and so look alike. Highlighted and selected share a color, so a
// button doesn't change color between the press and its selection.
std::shared_ptr<kit::Button> makeBarButton(const char* titleKey)
{
    auto button = std::make_shared<kit::Button>();
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ButtonFontSize));
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::colorWithHexRGB(NewsContentTitleColor), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::colorWithHexRGB(SelectedColor), kit::ControlStateHighlighted);
    button->setTitleColor(kit::Color::colorWithHexRGB(SelectedColor), kit::ControlStateSelected);
    return button;
}

}

NewsContentView::NewsContentView(const kit::Rect& frame)
    : kit::View(frame)
    , m_hotNewsButton(makeBarButton("hot_news"))
    , m_myFollowerNewsButton(makeBarButton("my_follower_news"))
    , m_toolbar(std::make_shared<IndicatorToolbar>())
    , m_addNewsButton(AddNewsButton::make())
    , m_bottomView(std::make_shared<kit::ScrollView>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    auto indicator = std::make_shared<ToolBarIndicator>();
    indicator->setColor(kit::Color::colorWithHexRGB(SelectedColor));
    m_toolbar->setIndicator(indicator);
    // The order here fixes the indexes: NewsContentViewController selects the hot feed as index 0.
    m_toolbar->setButtons({ m_hotNewsButton, m_myFollowerNewsButton });
    addSubview(m_toolbar);
    addSubview(m_bottomView);
    // Added after bottomView so that it lies over the feed and not beneath it.
    addSubview(m_addNewsButton);
}

void NewsContentView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_toolbar->setFrame({ 0, ToolbarTop, width, ToolbarHeight });
    // -1 + 35 = 34, so the feed starts where the bar ends. In a view 500 points high it gets 466;
    // in one lower than 34, the maximum keeps its height at 0 instead of negative.
    const double bottomTop = ToolbarTop + ToolbarHeight;
    m_bottomView->setFrame({ 0, bottomTop, width, std::max(0.0, bounds().height() - bottomTop) });
    AddNewsButton::place(*m_addNewsButton, bounds());
}
