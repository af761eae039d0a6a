#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Timer;
class ViewController;

// One change of screens (push, pop, present, dismiss) in virtual time. While `start` runs, the
// screens whose views enter a window get their will-appear at once and their did-appear held
// back; `end` then takes the old views away (their did-disappear runs as they leave), the held
// did-appear callbacks run, and finally the completion. Animated: `end` runs Duration seconds
// later on the main run loop; otherwise at once. Main thread.
class ScreenTransition {
public:
    static constexpr double Duration = 0.35;

    static std::shared_ptr<ScreenTransition> run(bool animated, const std::function<void()>& start, std::function<void()> end, std::function<void()> completion);

    bool animated() const { return m_animated; }
    bool isFinished() const { return m_finished; }
    // Ends a transition still running, as if its time were up (a newer transition of the same
    // container does this first).
    void finishNow();

    // The transition whose start is running, if any.
    static ScreenTransition* collecting();
    // Holds back the did-appear of a screen that just entered a window.
    void defer(std::weak_ptr<ViewController>);

private:
    explicit ScreenTransition(bool animated)
        : m_animated(animated)
    {
    }

    bool m_animated;
    bool m_finished = false;
    std::function<void()> m_end;
    std::function<void()> m_completion;
    std::vector<std::weak_ptr<ViewController>> m_deferred;
    std::shared_ptr<Timer> m_timer;
};

}
