/*
 * Runs a screen change in a fixed order, at once or from a timer. Transitions whose start is
 * running form a stack, so a nested one collects its own screens and the outer one resumes after
 * it. finishNow is the single way to the end, early or on time.
 */
#include "kit/ui/ScreenTransition.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/ViewController.h"

namespace kit {

namespace {
std::vector<ScreenTransition*> g_collecting;
}

ScreenTransition* ScreenTransition::collecting()
{
    return g_collecting.empty() ? nullptr : g_collecting.back();
}

std::shared_ptr<ScreenTransition> ScreenTransition::run(bool animated, const std::function<void()>& start, std::function<void()> end, std::function<void()> completion)
{
    auto transition = std::shared_ptr<ScreenTransition>(new ScreenTransition(animated));
    transition->m_end = std::move(end);
    transition->m_completion = std::move(completion);
    g_collecting.push_back(transition.get());
    if (start)
        start();
    g_collecting.pop_back();
    // The timer's closure owns the transition, so it lives on even if the caller drops the result.
    if (animated)
        transition->m_timer = RunLoop::main().afterDelay(Duration, [transition] { transition->finishNow(); });
    else
        transition->finishNow();
    return transition;
}

void ScreenTransition::defer(std::weak_ptr<ViewController> controller)
{
    m_deferred.push_back(std::move(controller));
}

void ScreenTransition::finishNow()
{
    if (m_finished)
        return;
    // Set before any callback runs, so a callback that calls finishNow again does nothing.
    m_finished = true;
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    if (auto end = std::move(m_end))
        end();
    auto deferred = std::move(m_deferred);
    for (const auto& weak : deferred) {
        if (auto controller = weak.lock())
            controller->endAppearanceTransition();
    }
    if (auto completion = std::move(m_completion))
        completion();
}

}
