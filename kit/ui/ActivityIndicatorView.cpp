/*
 * Shows a spinner by running an endless rotation on the view's layer. startAnimating and
 * stopAnimating add and remove that rotation under the shared key "spin" and keep m_animating and
 * the hidden state in step with it.
 */
#include "kit/ui/ActivityIndicatorView.h"

#include <numbers>

namespace kit {

namespace {
Size sizeForStyle(ActivityIndicatorView::Style style)
{
    return style == ActivityIndicatorView::Style::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}
}

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(Rect { { 0, 0 }, sizeForStyle(style) })
    , m_style(style)
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    // Matches the initial state: not animating, with m_hidesWhenStopped true.
    setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(Style style)
{
    m_style = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While it spins the view must stay visible, so the new setting waits for stopAnimating. When
    // stopped it applies at once, and false brings the still spinner into view.
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
    // One full turn a second; the end angle looks the same as the start, so the repeat shows no
    // jump.
    auto spin = LayerAnimation::basic("transform.rotation", 0.0, 2 * std::numbers::pi, 1.0);
    spin.repeatCount = LayerAnimation::RepeatForever;
    layer().addAnimation(std::move(spin), "spin");
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    layer().removeAnimationForKey("spin");
    if (m_hidesWhenStopped)
        setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    return sizeForStyle(m_style);
}

std::vector<std::string> ActivityIndicatorView::dumpAttributes() const
{
    if (m_animating)
        return { "animating" };
    return {};
}

}
