#include "kit/ui/TextCaret.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

TextCaret::TextCaret(View& owner)
    : m_owner(owner)
{
}

TextCaret::~TextCaret()
{
    if (m_timer)
        m_timer->invalidate();
}

void TextCaret::restart()
{
    m_active = true;
    m_since = RunLoop::main().now();
    show(true);
    // Moved or typed into: the owner draws the caret at its new place either way.
    m_owner.layer().markChanged();
    scheduleTurn();
}

void TextCaret::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (!m_active)
        return;
    m_active = false;
    m_shown = false;
    m_owner.layer().markChanged();
}

void TextCaret::show(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_owner.layer().markChanged();
}

void TextCaret::scheduleTurn()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    double delay = m_shown ? OnSeconds : OffSeconds;
    // A turn that would come after the time-out comes at the time-out and leaves the caret shown.
    double left = m_since + BlinkTimeout - RunLoop::main().now();
    if (left <= 0) {
        show(true);
        return;
    }
    // The timer is invalidated before the caret goes, so the callback never outlives it.
    m_timer = RunLoop::main().afterDelay(std::min(delay, left), [this] {
        m_timer.reset();
        if (!m_active)
            return;
        bool timedOut = RunLoop::main().now() >= m_since + BlinkTimeout;
        show(timedOut || !m_shown);
        if (!timedOut)
            scheduleTurn();
    });
}

}
