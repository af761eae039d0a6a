/*
 * Lays out the day bar's buttons and keeps the indicator on the selected one. The layout pass and
 * the indicator move both take their target from dotFrame, so they agree on where it belongs.
 */
#include "ui/RoundDotToolbar.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "ui/RoundDotIndicator.h"

namespace {

constexpr double FirstButtonWidth = 80;
constexpr double RoundDotToolbarMoveDuration = 0.25;

}

std::shared_ptr<RoundDotIndicator> RoundDotToolbar::roundDotIndicator() const
{
    return std::dynamic_pointer_cast<RoundDotIndicator>(indicator());
}

// Measures the title itself, not the button's width; with no selection the width passed on is 0.
kit::Rect RoundDotToolbar::dotFrame() const
{
    auto selected = selectedButton();
    return indicatorFrame(selected ? selected->titleLabel()->sizeThatFits({}).width : 0);
}

void RoundDotToolbar::indicatorMovingAnimated(bool animated)
{
    const auto& dot = indicator();
    if (!dot)
        return;
    kit::Rect target = dotFrame();
    if (!animated) {
        dot->setFrame(target);
        return;
    }
    auto selected = selectedButton();
    bool first = selected && !buttons().empty() && buttons().front() == selected;
    // The block holds the views and ready values instead of the toolbar. Forcing the dot's layout
    // inside it makes the change between pill and circle part of the animation, rather than a jump
    // at a later layout.
    kit::View::animate(RoundDotToolbarMoveDuration, [dot, round = roundDotIndicator(), first, target] {
        if (round)
            round->setIsFirst(first);
        dot->setFrame(target);
        dot->setNeedsLayout();
        dot->layoutIfNeeded();
    });
}

void RoundDotToolbar::layoutSubviews()
{
    IndicatorToolbar::layoutSubviews();
    const auto& all = buttons();
    double width = frame().width();
    double height = frame().height();
    // Seven buttons in a width of 380 get (380 - 80) / 6 = 50 each after the first. With one
    // button or none the division by zero is avoided.
    double rest = all.size() > 1 ? (width - FirstButtonWidth) / static_cast<double>(all.size() - 1) : 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i == 0)
            all[i]->setFrame({ 0, 0, FirstButtonWidth, height });
        else
            all[i]->setFrame({ FirstButtonWidth + static_cast<double>(i - 1) * rest, 0, rest, height });
    }
    if (indicator())
        indicator()->setFrame(dotFrame());
}
