#pragma once

#include "kit/ui/LayerAnimation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Layer;
class TestHooks;
class Timer;
class View;

// The view animations of the process, in virtual time. An animation is the set of view
// properties that its change block set (each recorded on the view's layer as a basic animation
// under "position", "bounds", "opacity", "backgroundColor" or "transform", with the animation's
// curve) plus a completion. It ends on a run-loop timer after delay + duration (completion with
// true), or is cut short by a later animation of the same property of the same layer or by the
// removal of its layer animations (completion posted to the run loop with false). The completion
// runs exactly once. Main thread.
class Animator {
public:
    static Animator& shared();

    void animate(double duration, double delay, std::function<void()> changes, std::function<void(bool finished)> completion,
        AnimationCurve = AnimationCurve::EaseInOut);
    void performWithoutAnimation(const std::function<void()>& changes);
    // Called by the view setters; records the change when a change block is running.
    void noteChange(View&, const std::string& key, AnimationValue from, AnimationValue to);
    // Cuts the animation short (a no-op when it has ended).
    void interrupt(unsigned long id);

    size_t runningCount() const { return m_running.size(); }

private:
    friend class TestHooks;
    // Forgets every animation without running completions.
    void reset();

    struct Change {
        std::weak_ptr<Layer> layer;
        std::string key;
        AnimationValue from;
        AnimationValue to;
    };
    struct Frame {
        unsigned long id = 0; // 0: changes are not animated
        double duration = 0;
        double delay = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        std::vector<Change> changes;
    };
    struct Running {
        std::vector<std::pair<std::weak_ptr<Layer>, std::string>> targets;
        std::function<void(bool)> completion;
        std::shared_ptr<Timer> timer;
    };

    void finish(unsigned long id);
    void dropTargets(unsigned long id, const Running&);

    std::vector<Frame> m_stack;
    std::map<unsigned long, Running> m_running;
    unsigned long m_nextId = 1;
};

}
