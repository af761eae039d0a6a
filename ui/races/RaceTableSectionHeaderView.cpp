/*
 * Shows a section header as an inset background picture, a caption and a hairline along the bottom
 * edge. Each way of constructing it runs initializator() once, which creates the three subviews;
 * setLeague() relies on them being there. Positions are set only in layoutSubviews(), from the
 * current bounds and screen width.
 */
#include "ui/races/RaceTableSectionHeaderView.h"

#include "kit/ui/Image.h"
#include "kit/ui/Window.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

#include <algorithm>

namespace {

constexpr double InsetNarrow = 6;
constexpr double Inset = 8.5;
constexpr double LabelIndent = 5;
constexpr double HairlineHeight = 0.5;
constexpr double NameFontSize = 10;
constexpr const char* NameColor = "4C4C4C";
constexpr const char* RaceTableSectionHeaderLineColor = "E3E3E3";

kit::Rect keyWindowBounds()
{
    auto window = kit::Window::keyWindow();
    return window ? window->bounds() : kit::Rect {};
}

}

RaceTableSectionHeaderView::RaceTableSectionHeaderView()
    : RaceTableSectionHeaderView(keyWindowBounds())
{
}

RaceTableSectionHeaderView::RaceTableSectionHeaderView(std::string reuseIdentifier)
    : kit::TableViewHeaderFooterView(std::move(reuseIdentifier))
{
    initializator();
}

RaceTableSectionHeaderView::RaceTableSectionHeaderView(const kit::Rect& frame)
    : kit::TableViewHeaderFooterView(frame)
{
    initializator();
}

// Subviews are added back to front: the picture goes first so that the caption and the line lie
// over it. A second call would add a second set on top of the first.
void RaceTableSectionHeaderView::initializator()
{
    m_backgroundImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("table_section_heaer_bg"));
    addSubview(m_backgroundImageView);
    m_leagueNameLabel = std::make_shared<kit::Label>();
    m_leagueNameLabel->setFont(FontAdditional::defaultFontWithSize(NameFontSize));
    m_leagueNameLabel->setTextColor(kit::Color::colorWithHexRGB(NameColor));
    addSubview(m_leagueNameLabel);
    m_lineView = std::make_shared<kit::View>();
    m_lineView->setBackgroundColor(kit::Color::colorWithHexRGB(RaceTableSectionHeaderLineColor));
    addSubview(m_lineView);
}

void RaceTableSectionHeaderView::setLeague(const std::string& caption)
{
    m_leagueNameLabel->setText(caption);
    // The label's frame depends on the size of its text, so a new caption needs a new layout pass.
    setNeedsLayout();
}

void RaceTableSectionHeaderView::layoutSubviews()
{
    kit::TableViewHeaderFooterView::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    const double j = ScreenSize::isNarrow() ? InsetNarrow : Inset;
    m_backgroundImageView->setFrame({ j, 0, w - 2 * j, h });
    // A missing or blank caption takes a default size without being measured.
    kit::Size name = m_leagueNameLabel->text() && !m_leagueNameLabel->text()->empty() ? m_leagueNameLabel->sizeThatFits({ 0, 0 }) : kit::Size {};
    // A long caption is held between the indents: at w = 320 and j = 6 the room is 320 - 2 * 11 =
    // 298. The lower bound of 0 keeps the width from going negative while the view is narrower
    // than its indents.
    double room = std::max(0.0, w - 2 * (j + LabelIndent));
    m_leagueNameLabel->setFrame({ j + LabelIndent, (h - name.height) / 2, std::min(name.width, room), name.height });
    kit::Rect background = m_backgroundImageView->frame();
    m_lineView->setFrame({ background.x(), h - HairlineHeight, background.width(), HairlineHeight });
}
