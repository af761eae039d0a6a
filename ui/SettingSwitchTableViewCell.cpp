/*
 * Lays out a settings row with a title and a switch, and passes taps on the switch to the
 * delegate. The switch's action leads to switchButtonClick, which hands over the row itself, so
 * one delegate can serve several rows and tell them apart.
 */
#include "ui/SettingSwitchTableViewCell.h"

#include "kit/ui/Label.h"
#include "kit/ui/Switch.h"

namespace {

constexpr double DefaultLeftMargin = 15;
constexpr double SwitchRightInset = 10;
constexpr double SwitchWidth = 50;
constexpr double SwitchHeight = 30;

}

SettingSwitchTableViewCell::SettingSwitchTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_switchButton(std::make_shared<kit::Switch>())
    , m_leftMargin(DefaultLeftMargin)
{
    // The switch belongs to this row, so the action never outlives it.
    m_switchButton->addTarget(this, KIT_ACTION(&SettingSwitchTableViewCell::switchButtonClick), kit::ControlEventTouchUpInside);
    contentView()->addSubview(m_switchButton);
}

void SettingSwitchTableViewCell::setLeftMargin(double margin)
{
    m_leftMargin = margin;
    setNeedsLayout();
}

void SettingSwitchTableViewCell::switchButtonClick(kit::Switch*)
{
    if (auto delegate = m_delegate.lock())
        delegate->settingSwitchTableViewCellSwitchButtonClicked(*this);
}

void SettingSwitchTableViewCell::layoutSubviews()
{
    // The base layout has to run first, because the title's y and height are read from its frame
    // below and kept.
    kit::TableViewCell::layoutSubviews();
    // A row of 320 by 44 puts the switch at x = 260 and y = 7.
    double width = bounds().width();
    double height = bounds().height();
    // The platform's switch keeps its own size (51 x 31) from this origin.
    m_switchButton->setFrame({ width - SwitchRightInset - SwitchWidth, (height - SwitchHeight) / 2, SwitchWidth, SwitchHeight });
    kit::Label* title = textLabel();
    kit::Rect given = title->frame();
    title->setFrame({ m_leftMargin, given.y(), title->sizeThatFits({}).width, given.height() });
}
