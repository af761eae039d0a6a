/*
 * Shows a section title in a replaceable label inside a table header. All constructors end in
 * initializator, which installs a default label through setLeagueNameLabel, the same path a
 * caller's own label takes. Changing the label or its text only requests a layout; layoutSubviews
 * then measures and places it.
 */
#include "ui/PageDataTableViewHeaderFooterView.h"

#include "kit/ui/Window.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <algorithm>

PageDataTableViewHeaderFooterView::PageDataTableViewHeaderFooterView()
    : PageDataTableViewHeaderFooterView(kit::Window::keyWindowBounds())
{
}

PageDataTableViewHeaderFooterView::PageDataTableViewHeaderFooterView(std::string reuseIdentifier)
    : kit::TableViewHeaderFooterView(std::move(reuseIdentifier))
{
    initializator();
}

PageDataTableViewHeaderFooterView::PageDataTableViewHeaderFooterView(const kit::Rect& frame)
    : kit::TableViewHeaderFooterView(frame)
{
    initializator();
}

void PageDataTableViewHeaderFooterView::initializator()
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(13));
    label->setTextColor(ColorAdditional::textBlackColor());
    label->setNumberOfLines(0);
    setLeagueNameLabel(std::move(label));
}

void PageDataTableViewHeaderFooterView::setLeagueNameLabel(std::shared_ptr<kit::Label> label)
{
    // A label that has meanwhile been moved into another view is left there.
    if (m_leagueNameLabel && m_leagueNameLabel->superview() == this)
        m_leagueNameLabel->removeFromSuperview();
    m_leagueNameLabel = std::move(label);
    if (m_leagueNameLabel)
        addSubview(m_leagueNameLabel);
    setNeedsLayout();
}

void PageDataTableViewHeaderFooterView::setLeague(const std::string& title)
{
    // The label may have been set to null; the title is then dropped, not kept for a later label.
    if (!m_leagueNameLabel)
        return;
    m_leagueNameLabel->setText(title);
    // The label is measured for its text: a header reused for another section has another one.
    setNeedsLayout();
}

void PageDataTableViewHeaderFooterView::layoutSubviews()
{
    kit::TableViewHeaderFooterView::layoutSubviews();
    if (!m_leagueNameLabel)
        return;
    kit::Rect b = bounds();
    // Two margins of 16: a header 320 wide leaves 288 for the text. A longer title wraps within
    // that width, and the std::min below keeps the label inside it whatever is measured.
    double room = b.width() - 32;
    kit::Size size = m_leagueNameLabel->sizeThatFits({ room, b.height() });
    m_leagueNameLabel->setFrame({ 16, (b.height() - size.height) / 2, std::min(size.width, room), size.height });
}
