/*
 * Stacks a toolbar of choices, a scrolling grid and the bottom bar. The constructor takes the grid
 * and the title keys from the subclass and makes one button per key. Layout runs from top to
 * bottom, each part placed from the frame of the one above, and the grid's height is read anew on
 * every pass, so a grid that changes its height needs another layout.
 */
#include "races/RaceFilterPageView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "races/MultiButtonSelectView.h"
#include "races/RaceFilterBottomView.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/IndicatorToolbar.h"
#include "ui/ToolBarIndicator.h"

#include <algorithm>

namespace {

constexpr double ToolbarTop = -1;
constexpr double ButtonFontSize = 12;
constexpr const char* ButtonTitleColor = "73A795";
constexpr const char* ButtonSelectedColor = "FFE600";

}

RaceFilterPageView::RaceFilterPageView(std::shared_ptr<MultiButtonSelectView> selectView, const std::vector<const char*>& titleKeys)
    : m_toolbar(std::make_shared<IndicatorToolbar>())
    , m_middleView(std::make_shared<kit::ScrollView>())
    , m_selectView(std::move(selectView))
    , m_bottomView(std::make_shared<RaceFilterBottomView>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());
    // The buttons keep the order of the keys; the subclasses' accessors reach them by that
    // position, so reordering the keys means changing the accessors too.
    for (const char* key : titleKeys) {
        auto button = std::make_shared<kit::Button>();
        button->setTitle(kit::localizedString(key), kit::ControlStateNormal);
        button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ButtonFontSize));
        button->setTitleColor(kit::Color::colorWithHexRGB(ButtonTitleColor), kit::ControlStateNormal);
        button->setTitleColor(kit::Color::colorWithHexRGB(ButtonSelectedColor), kit::ControlStateHighlighted);
        button->setTitleColor(kit::Color::colorWithHexRGB(ButtonSelectedColor), kit::ControlStateSelected);
        m_buttons.push_back(std::move(button));
    }
    auto indicator = std::make_shared<ToolBarIndicator>();
    indicator->setColor(kit::Color::colorWithHexRGB(ButtonSelectedColor));
    m_toolbar->setIndicator(indicator);
    m_toolbar->setButtons(m_buttons);
    m_middleView->addSubview(m_selectView);
    // The check and the count start in agreement: everything selected, nothing hidden.
    m_bottomView->setIsSelected(true);
    m_bottomView->setHideCount(0);
    addSubview(m_toolbar);
    addSubview(m_middleView);
    addSubview(m_bottomView);
}

void RaceFilterPageView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    m_toolbar->setFrame({ 0, ToolbarTop, width, ToolbarHeight });
    const double top = m_toolbar->frame().maxY();
    // A view too short for both bars gets a middle part of height 0, not a negative one. With a
    // height of 600 and a toolbar ending at 39 it is 600 - 50 - 39 = 511.
    const double middleHeight = std::max(0.0, height - RaceFilterBottomView::BarHeight - top);
    m_middleView->setFrame({ 0, top, width, middleHeight });
    const double gridHeight = m_selectView->getViewHeight();
    m_selectView->setFrame({ 0, 0, width, gridHeight });
    // The content is at least as tall as the visible part: in a middle of 400, a grid of 250 gives
    // 400 and a grid of 900 gives 900, which scrolls.
    m_middleView->setContentSize({ width, std::max(middleHeight, gridHeight) });
    m_bottomView->setFrame({ 0, m_middleView->frame().maxY(), width, RaceFilterBottomView::BarHeight });
}
