/*
 * Stacks a strip of three tab buttons over a scroll area that the controller fills. The controller
 * recognises a tab by comparing the toolbar's selected button with the ones kept here, so the
 * toolbar must hold these same objects.
 */
#include "tips/RankListContentView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/HLayoutButton.h"
#include "ui/ToolBarIndicator.h"

namespace {

// The strip starts one point above the view, so its lower edge, where the area below begins, is at
// -1 + 35 = 34.
constexpr double RankListContentToolbarTop = -1;
constexpr double RankListContentToolbarHeight = 35;
constexpr double RankListContentButtonFontSize = 12;
constexpr const char* RankListContentTitleColor = "73A795";
constexpr const char* SelectedColor = "FFE600";
constexpr const char* ArrowImage = "arrow_blow_normal";
constexpr const char* ArrowSelectedImage = "arrow_blow_click";

void styleButton(kit::Button& button, const char* titleKey)
{
    button.titleLabel()->setFont(FontAdditional::defaultFontWithSize(RankListContentButtonFontSize));
    button.setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button.setTitleColor(kit::Color::colorWithHexRGB(RankListContentTitleColor), kit::ControlStateNormal);
    // Highlighted and selected share one colour, so a tab under the finger already looks chosen.
    button.setTitleColor(kit::Color::colorWithHexRGB(SelectedColor), kit::ControlStateHighlighted);
    button.setTitleColor(kit::Color::colorWithHexRGB(SelectedColor), kit::ControlStateSelected);
}

std::shared_ptr<kit::Button> makePeriodButton(const char* titleKey)
{
    auto button = std::make_shared<HLayoutButton>();
    styleButton(*button, titleKey);
    button->setImage(kit::Image::imageNamed(ArrowImage), kit::ControlStateNormal);
    button->setImage(kit::Image::imageNamed(ArrowSelectedImage), kit::ControlStateSelected);
    return button;
}

}

RankListContentView::RankListContentView()
    : m_toolbar(std::make_shared<IndicatorToolbar>())
    , m_prefessionalButton(makePeriodButton("week_prefessional_rank_list"))
    , m_wealthButton(std::make_shared<kit::Button>())
    , m_loserButton(makePeriodButton("week_loser_rank_list"))
    , m_bottomView(std::make_shared<kit::ScrollView>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    // The wealth list has no periods to choose from, so its button is a plain one without an
    // arrow.
    styleButton(*m_wealthButton, "wealth_rank_list");
    auto indicator = std::make_shared<ToolBarIndicator>();
    indicator->setColor(kit::Color::colorWithHexRGB(SelectedColor));
    m_toolbar->setIndicator(indicator);
    m_toolbar->setButtons({ m_prefessionalButton, m_wealthButton, m_loserButton });
    addSubview(m_bottomView);
    // Added after the bottom view so that the strip lies above it.
    addSubview(m_toolbar);
}

void RankListContentView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_toolbar->setFrame({ 0, RankListContentToolbarTop, width, RankListContentToolbarHeight });
    const double bottomTop = RankListContentToolbarTop + RankListContentToolbarHeight;
    // A view 500 high leaves 466 for the list; one lower than 34 gets zero instead of a negative
    // height.
    m_bottomView->setFrame({ 0, bottomTop, width, std::max(0.0, bounds().height() - bottomTop) });
}
