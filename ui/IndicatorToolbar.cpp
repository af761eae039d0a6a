/*
 * Keeps one button of a bar selected and an indicator view aligned with it. Taps arrive in
 * buttonAction and selections by code in setSelectedButton; both end in select, which updates the
 * buttons, stores the selection, moves the indicator and tells the delegate, in that order. The
 * indicator's frame is derived from the selected button's frame and title, so it is computed again
 * after each layout.
 */
#include "ui/IndicatorToolbar.h"

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/HLayoutButton.h"

#include <algorithm>

namespace {

constexpr double MoveDuration = 0.25;
constexpr double HLayoutGap = 5;

}

IndicatorToolbar::IndicatorToolbar(const kit::Rect& frame)
    : Toobar(frame)
{
}

void IndicatorToolbar::setIndicator(std::shared_ptr<kit::View> indicator)
{
    if (m_indicator)
        m_indicator->removeFromSuperview();
    m_indicator = std::move(indicator);
    if (m_indicator) {
        addSubview(m_indicator);
        sendSubviewToBack(m_indicator.get());
    }
    setNeedsLayout();
}

void IndicatorToolbar::setButtons(std::vector<std::shared_ptr<kit::Button>> buttons)
{
    auto action = KIT_ACTION(&IndicatorToolbar::buttonAction);
    // The action must come off before the base class takes the new list, because buttons() then no
    // longer returns the old ones and a dropped button would keep calling this bar.
    for (const auto& button : this->buttons())
        button->removeTarget(this, action.name, kit::ControlEventTouchUpInside);
    Toobar::setButtons(std::move(buttons));
    // The buttons belong to this bar, so the action never outlives it.
    for (const auto& button : this->buttons())
        button->addTarget(this, action, kit::ControlEventTouchUpInside);
}

uint64_t IndicatorToolbar::selectedIndex() const
{
    auto selected = m_selectedButton.lock();
    const auto& all = buttons();
    auto it = std::find(all.begin(), all.end(), selected);
    // A selected button that has since left the bar also gives NotFound.
    return selected && it != all.end() ? static_cast<uint64_t>(it - all.begin()) : NotFound;
}

void IndicatorToolbar::setSelectedButton(const std::shared_ptr<kit::Button>& button)
{
    const auto& all = buttons();
    bool ours = button && std::find(all.begin(), all.end(), button) != all.end();
    if (ours)
        m_selectedButton = button;
    // Passing `ours` as hadSelection makes the indicator slide even if nothing was selected
    // before.
    select(ours ? button : nullptr, ours);
}

void IndicatorToolbar::setSelectedIndex(uint64_t index)
{
    if (index < buttons().size())
        setSelectedButton(buttons()[index]);
}

void IndicatorToolbar::buttonAction(kit::Button* tapped)
{
    const auto& all = buttons();
    auto it = std::find_if(all.begin(), all.end(), [tapped](const auto& b) { return b.get() == tapped; });
    if (it == all.end())
        return;
    // The old selection is read before select() overwrites it. Without one the indicator has the
    // zero rectangle, and sliding out of it would look wrong.
    select(*it, m_selectedButton.lock() != nullptr);
}

void IndicatorToolbar::select(const std::shared_ptr<kit::Button>& button, bool hadSelection)
{
    for (const auto& each : buttons())
        each->setSelected(each == button);
    // This must precede the move, which reads the selection for its target, and the delegate call,
    // whose receiver asks for the new selection.
    m_selectedButton = button;
    indicatorMovingAnimated(button && hadSelection);
    if (auto delegate = m_delegate.lock())
        delegate->indicatorToobarSelectedButtonDidChanged(*this);
}

double IndicatorToolbar::getIndicatorWidth() const
{
    auto selected = m_selectedButton.lock();
    if (!selected)
        return 0;
    double width = selected->titleLabel()->sizeThatFits({}).width;
    if (dynamic_cast<HLayoutButton*>(selected.get())) {
        const auto& image = selected->imageView()->image();
        // A 40-point title with a 16-point image gives 40 + 5 + 16 = 61; without an image the gap
        // still counts, giving 45.
        width += HLayoutGap + (image ? image->size().width : 0);
    }
    return width;
}

kit::Rect IndicatorToolbar::indicatorFrame(double width) const
{
    auto selected = m_selectedButton.lock();
    if (!selected)
        return {};
    kit::Rect button = selected->frame();
    // A button at x 100, 80 wide, has its middle at 140, so an indicator 50 wide starts at 115.
    return { button.midX() - width / 2, button.y(), width, button.height() };
}

void IndicatorToolbar::indicatorMovingAnimated(bool animated)
{
    if (!m_indicator)
        return;
    kit::Rect target = indicatorFrame(getIndicatorWidth());
    // The block holds its own reference to the indicator and a fixed target, so it does not depend
    // on the bar's members.
    if (animated)
        kit::View::animate(MoveDuration, [indicator = m_indicator, target] { indicator->setFrame(target); });
    else
        m_indicator->setFrame(target);
}

void IndicatorToolbar::layoutSubviews()
{
    // The base class goes first: the indicator's frame is taken from the selected button's frame.
    Toobar::layoutSubviews();
    if (m_indicator)
        m_indicator->setFrame(indicatorFrame(getIndicatorWidth()));
}
