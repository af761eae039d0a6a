/*
 * Keeps a mutex-guarded list of observers and calls the handlers that match a posted notification,
 * in the order they were added. An observer leaves the list through its move-only token, by its
 * owner pointer, or when the whole list is reset. Posting collects its targets under the lock but
 * calls them after releasing it, so a handler may add, remove or post in turn.
 */
#include "kit/base/NotificationCenter.h"

#include <algorithm>

namespace kit {

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_center(other.m_center)
    , m_id(other.m_id)
{
    // Id 0 marks a token that holds nothing, so the moved-from token's destructor removes no
    // observer.
    other.m_id = 0;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        // The observer held so far goes first: once its id is overwritten, this token could no
        // longer remove it.
        remove();
        m_center = other.m_center;
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

ObserverToken::~ObserverToken()
{
    remove();
}

void ObserverToken::remove()
{
    if (m_id && m_center)
        m_center->removeId(m_id);
    m_id = 0;
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static auto* center = new NotificationCenter; // outlives every observer token
    return *center;
}

uint64_t NotificationCenter::add(const void* owner, std::string name, const void* object, Handler handler)
{
    std::lock_guard lock(m_mutex);
    uint64_t id = m_nextId++;
    m_entries.push_back({ id, owner, std::move(name), object, std::make_shared<Handler>(std::move(handler)) });
    return id;
}

ObserverToken NotificationCenter::addObserver(const void* owner, std::string name, const void* object, Handler handler)
{
    return ObserverToken(this, add(owner, std::move(name), object, std::move(handler)));
}

void NotificationCenter::addObserverForOwner(const void* owner, std::string name, const void* object, Handler handler)
{
    add(owner, std::move(name), object, std::move(handler));
}

void NotificationCenter::removeId(uint64_t id)
{
    // Declared before the lock, so destroyed after it: whatever the handler captured is freed with
    // the mutex released, and may itself hold a token that calls back here.
    std::shared_ptr<Handler> released;
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](auto& e) { return e.id == id; });
    if (it != m_entries.end()) {
        released = std::move(it->handler);
        m_entries.erase(it);
    }
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::vector<Entry> removed;
    std::lock_guard lock(m_mutex);
    // Stable, so the observers that stay keep their calling order.
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(), [owner](auto& e) { return e.owner != owner; });
    std::move(it, m_entries.end(), std::back_inserter(removed));
    m_entries.erase(it, m_entries.end());
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    std::vector<Entry> removed;
    std::lock_guard lock(m_mutex);
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(),
        [&](auto& e) { return e.owner != owner || e.name != name; });
    std::move(it, m_entries.end(), std::back_inserter(removed));
    m_entries.erase(it, m_entries.end());
}

void NotificationCenter::post(const std::string& name, const void* object, std::any userInfo)
{
    post(Notification { name, object, std::move(userInfo) });
}

void NotificationCenter::post(const Notification& notification)
{
    struct Target {
        uint64_t id;
        // Weak, so that removal from the list during the post can expire it; observers added
        // meanwhile wait for the next post.
        std::weak_ptr<Handler> handler;
    };
    std::vector<Target> targets;
    {
        std::lock_guard lock(m_mutex);
        for (auto& e : m_entries) {
            if ((e.name.empty() || e.name == notification.name) && (!e.object || e.object == notification.object))
                targets.push_back({ e.id, e.handler });
        }
    }
    // An observer removed by an earlier handler of this post is not called.
    for (auto& t : targets) {
        // The locked pointer keeps a handler alive while it runs, even if it removes itself.
        if (auto handler = t.handler.lock())
            (*handler)(notification);
    }
}

// Counts exact names only: an observer with an empty name receives every name, yet is not counted
// under "a".
size_t NotificationCenter::observerCount(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    return std::count_if(m_entries.begin(), m_entries.end(), [&](auto& e) { return e.name == name; });
}

void NotificationCenter::reset()
{
    std::vector<Entry> removed;
    std::lock_guard lock(m_mutex);
    // Ids are not restarted, so a token from before the reset cannot remove a later observer.
    removed.swap(m_entries);
}

}
