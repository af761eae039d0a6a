/*
 * Draws a single coloured subview as a pill or a circle, choosing the shape from m_isFirst at each
 * layout.
 */
#include "ui/RoundDotIndicator.h"

#include "kit/ui/Window.h"

namespace {

constexpr const char* DotColor = "F9C716";
constexpr double PillHeight = 20;
constexpr double PillOverhang = 6;
constexpr double CircleSide = 25;

}

RoundDotIndicator::RoundDotIndicator()
    : RoundDotIndicator(kit::Window::keyWindowBounds())
{
}

RoundDotIndicator::RoundDotIndicator(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RoundDotIndicator::initializator()
{
    m_roundDot = std::make_shared<kit::View>();
    m_roundDot->setBackgroundColor(kit::Color::colorWithHexRGB(DotColor));
    addSubview(m_roundDot);
}

void RoundDotIndicator::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = bounds().width();
    double height = bounds().height();
    if (m_isFirst) {
        // The pill reaches past both edges: an indicator 40 wide and 30 high gives x = -6, top 5
        // and width 52.
        m_roundDot->setFrame({ -PillOverhang, (height - PillHeight) / 2, width + 2 * PillOverhang, PillHeight });
        m_roundDot->layer().setCornerRadius(PillHeight / 2);
    } else {
        m_roundDot->setFrame({ (width - CircleSide) / 2, (height - CircleSide) / 2, CircleSide, CircleSide });
        m_roundDot->layer().setCornerRadius(CircleSide / 2);
    }
    // Without this a zero width would still leave a pill 12 wide or a full circle, so the frame
    // set above is emptied.
    if (width == 0)
        m_roundDot->setFrame({});
}
