#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

class TestHooks;

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by identity only
    std::any userInfo;
};

class NotificationCenter;

// Keeps an observation alive; removing or destroying it stops delivery.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept;
    ObserverToken& operator=(ObserverToken&&) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void remove();
    bool active() const { return m_id != 0; }

private:
    friend class NotificationCenter;
    ObserverToken(NotificationCenter* center, uint64_t id)
        : m_center(center)
        , m_id(id)
    {
    }
    NotificationCenter* m_center = nullptr;
    uint64_t m_id = 0;
};

// Named notifications delivered synchronously on the posting thread, in the order observers were added.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Observes `name` (every name when empty) from `object` (any sender when null). `owner` groups
    // observations so removeObserver(owner) ends them all; it may be null.
    [[nodiscard]] ObserverToken addObserver(const void* owner, std::string name, const void* object, Handler handler);
    // The same, tied to the owner only: lives until removeObserver(owner) or reset().
    void addObserverForOwner(const void* owner, std::string name, const void* object, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, const void* object = nullptr, std::any userInfo = {});
    void post(const Notification&);

    size_t observerCount(const std::string& name) const;

private:
    friend class TestHooks;
    // Drops every observation.
    void reset();

    friend class ObserverToken;
    struct Entry {
        uint64_t id;
        const void* owner;
        std::string name;
        const void* object;
        std::shared_ptr<Handler> handler;
    };
    uint64_t add(const void* owner, std::string name, const void* object, Handler handler);
    void removeId(uint64_t id);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
};

}
