#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// The reuse of views by identifier that tables and collections share: a registered factory per
// identifier and, per identifier, the views that went off screen, waiting to be shown again.
// Main thread.
template<typename V>
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<V>(const std::string& reuseIdentifier)>;

    void registerFactory(const std::string& identifier, Factory factory)
    {
        if (factory)
            m_factories[identifier] = std::move(factory);
        else
            m_factories.erase(identifier);
    }
    bool isRegistered(const std::string& identifier) const { return m_factories.contains(identifier); }

    // A waiting view (most recently enqueued first), else a new one from the registered factory,
    // else null. `reused` tells which.
    std::shared_ptr<V> dequeue(const std::string& identifier, bool* reused = nullptr)
    {
        if (reused)
            *reused = false;
        if (auto it = m_waiting.find(identifier); it != m_waiting.end() && !it->second.empty()) {
            auto view = std::move(it->second.back());
            it->second.pop_back();
            if (reused)
                *reused = true;
            return view;
        }
        if (auto it = m_factories.find(identifier); it != m_factories.end())
            return it->second(identifier);
        return nullptr;
    }

    // Views without an identifier are not kept.
    void enqueue(const std::string& identifier, std::shared_ptr<V> view)
    {
        if (!identifier.empty() && view)
            m_waiting[identifier].push_back(std::move(view));
    }

    size_t waitingCount(const std::string& identifier) const
    {
        auto it = m_waiting.find(identifier);
        return it == m_waiting.end() ? 0 : it->second.size();
    }

private:
    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<V>>> m_waiting;
};

}
