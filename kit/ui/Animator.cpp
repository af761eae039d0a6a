/*
 * Turns property changes made inside a block into layer animations. animate pushes a frame, the
 * view setters report to the top frame through noteChange, and the popped frame becomes one layer
 * animation per property plus an entry in m_running. That entry leaves the map through finish,
 * from the timer, or through interrupt, whichever comes first.
 */
#include "kit/ui/Animator.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/Layer.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

Animator& Animator::shared()
{
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static auto* animator = new Animator;
    return *animator;
}

void Animator::reset()
{
    // m_nextId is not set back, so a timer from before the reset could not match a newer
    // animation.
    m_stack.clear();
    m_running.clear();
}

void Animator::performWithoutAnimation(const std::function<void()>& changes)
{
    // An empty frame has id 0 and hides any animating frame below it, so changes made here are not
    // recorded even inside an animate block.
    m_stack.push_back({});
    changes();
    m_stack.pop_back();
}

void Animator::noteChange(View& view, const std::string& key, AnimationValue from, AnimationValue to)
{
    if (m_stack.empty() || m_stack.back().id == 0)
        return;
    Frame& frame = m_stack.back();
    const auto& layer = view.layerShared();
    // A property set twice in one block stays one change, from its first start to its last end: 0
    // to 5, then 5 to 9, animates 0 to 9.
    for (auto& change : frame.changes) {
        if (change.layer.lock() == layer && change.key == key) {
            change.to = std::move(to);
            return;
        }
    }
    frame.changes.push_back({ layer, key, std::move(from), std::move(to) });
}

void Animator::animate(double duration, double delay, std::function<void()> changes, std::function<void(bool)> completion, AnimationCurve curve)
{
    unsigned long id = m_nextId++;
    m_stack.push_back({ id, std::max(0.0, duration), std::max(0.0, delay), curve, {} });
    if (changes)
        changes();
    // Popped before any animation is added, so the stack is back to what it was before this block.
    Frame frame = std::move(m_stack.back());
    m_stack.pop_back();

    Running running;
    running.completion = std::move(completion);
    for (auto& change : frame.changes) {
        auto layer = change.layer.lock();
        if (!layer)
            continue;
        auto animation = LayerAnimation::basic(change.key, std::move(change.from), std::move(change.to), frame.duration);
        animation.viewAnimation = id;
        animation.curve = frame.curve;
        // Replacing the key cuts short an earlier view animation of the same property.
        layer->addAnimation(std::move(animation), change.key);
        running.targets.emplace_back(layer, change.key);
    }
    running.timer = RunLoop::main().afterDelay(frame.delay + frame.duration, [this, id] { finish(id); });
    m_running.emplace(id, std::move(running));
}

void Animator::dropTargets(unsigned long id, const Running& running)
{
    for (const auto& [weak, key] : running.targets) {
        if (auto layer = weak.lock())
            layer->dropViewAnimation(id);
    }
}

void Animator::finish(unsigned long id)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    Running running = std::move(it->second);
    // Erased before the targets are dropped and the completion runs: if either leads back to
    // interrupt with this id, it finds nothing, and the completion cannot run twice. The
    // completion may also start new animations, which change the map.
    m_running.erase(it);
    dropTargets(id, running);
    if (running.completion)
        running.completion(true);
}

void Animator::interrupt(unsigned long id)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    Running running = std::move(it->second);
    m_running.erase(it);
    if (running.timer)
        running.timer->invalidate();
    dropTargets(id, running);
    // Posted, not called, because interrupt can be reached from within animate while it is still
    // adding animations.
    if (running.completion)
        RunLoop::main().post([completion = std::move(running.completion)] { completion(false); });
}

}
