#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The target-action pairs of a control or gesture recognizer. A pair is known by its target (an
// identity, never dereferenced) and its action name, so it can be removed by both; each pair also
// carries an event mask (controls) and the call to make. Targets held by weak pointer are skipped
// once gone. Main thread.
template<typename Sender>
class TargetActionList {
public:
    using Action = std::function<void(Sender&)>;

    void add(const void* target, std::string action, unsigned long events, Action call)
    {
        for (auto& entry : m_entries) {
            if (entry.target == target && entry.action == action) {
                entry.events |= events;
                return;
            }
        }
        m_entries.push_back({ target, std::move(action), events, std::move(call) });
    }

    // Removes the events from the pairs of the target (every target when null) and action (every
    // action when none); a pair left with no event is dropped.
    void remove(const void* target, const std::optional<std::string>& action, unsigned long events)
    {
        for (auto& entry : m_entries) {
            if ((!target || entry.target == target) && (!action || entry.action == *action))
                entry.events &= ~events;
        }
        std::erase_if(m_entries, [](const Entry& e) { return e.events == 0; });
    }

    // Calls every pair whose mask meets the events, in the order they were added. The list may
    // change during the calls.
    void send(Sender& sender, unsigned long events) const
    {
        auto entries = m_entries;
        for (const auto& entry : entries) {
            if (entry.events & events)
                entry.call(sender);
        }
    }

    bool contains(const void* target, const std::string& action, unsigned long events) const
    {
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.target == target && e.action == action && (e.events & events); });
    }
    std::vector<std::string> actionsForTarget(const void* target, unsigned long events) const
    {
        std::vector<std::string> out;
        for (const auto& e : m_entries) {
            if (e.target == target && (e.events & events))
                out.push_back(e.action);
        }
        return out;
    }
    std::vector<const void*> allTargets() const
    {
        std::vector<const void*> out;
        for (const auto& e : m_entries) {
            if (std::find(out.begin(), out.end(), e.target) == out.end())
                out.push_back(e.target);
        }
        return out;
    }
    unsigned long allEvents() const
    {
        unsigned long mask = 0;
        for (const auto& e : m_entries)
            mask |= e.events;
        return mask;
    }
    bool empty() const { return m_entries.empty(); }

    // A call to a member function of a target held weakly; `Arg` is the sender's type the method
    // takes (a subclass of Sender reached by dynamic_cast).
    template<typename T, typename Arg>
    static Action weakCall(const std::shared_ptr<T>& target, void (T::*method)(Arg*))
    {
        std::weak_ptr<T> weak = target;
        return [weak, method](Sender& sender) {
            if (auto strong = weak.lock())
                ((*strong).*method)(dynamic_cast<Arg*>(&sender));
        };
    }

private:
    struct Entry {
        const void* target;
        std::string action;
        unsigned long events;
        Action call;
    };
    std::vector<Entry> m_entries;
};

}
