#include "kit/store/SecureStore.h"

#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/SecretServiceStore.h"

#include <cstdlib>

namespace kit {

namespace {
std::mutex g_sharedMutex;
std::shared_ptr<SecureStore> g_shared;
std::shared_ptr<SecureStore> g_other;

// The file that a run without a Secret Service keeps its items in; none without a private folder.
std::shared_ptr<SecureStore> makeFileStore()
{
    auto folder = AppDirectories::data();
    if (folder.empty())
        return nullptr;
    return std::make_shared<FileSecureStore>(folder / "secure-store.json");
}

// The shared store and the other one, made together when the shared one is first asked for.
void makeSharedLocked()
{
    if (g_shared)
        return;
    g_shared = SecureStore::makeDefault();
    g_other = std::dynamic_pointer_cast<SecretServiceStore>(g_shared) ? makeFileStore() : nullptr;
}
}

SecureStore& SecureStore::shared()
{
    return *sharedPtr();
}

std::shared_ptr<SecureStore> SecureStore::sharedPtr()
{
    std::lock_guard lock(g_sharedMutex);
    makeSharedLocked();
    return g_shared;
}

void SecureStore::setShared(std::shared_ptr<SecureStore> store)
{
    std::lock_guard lock(g_sharedMutex);
    g_shared = std::move(store);
    g_other = nullptr;
}

std::shared_ptr<SecureStore> SecureStore::otherShared()
{
    std::lock_guard lock(g_sharedMutex);
    makeSharedLocked();
    return g_other;
}

void SecureStore::setOtherShared(std::shared_ptr<SecureStore> store)
{
    std::lock_guard lock(g_sharedMutex);
    g_other = std::move(store);
}

std::shared_ptr<SecureStore> SecureStore::makeDefault()
{
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus) {
        if (auto store = SecretServiceStore::connect())
            return store;
    }
    if (auto file = makeFileStore())
        return file;
    // No private folder to keep secrets in: they last for this run only.
    return std::make_shared<MemorySecureStore>();
}

Result<void> MemorySecureStore::add(const std::string& service, const std::string& account, const Bytes& value)
{
    std::lock_guard lock(m_mutex);
    ++m_addAttempts;
    if (m_failAdds > 0) {
        --m_failAdds;
        return Error { ErrorDomain, Failed, "the store refused the item" };
    }
    auto key = std::make_pair(service, account);
    if (m_items.count(key))
        return Error { ErrorDomain, DuplicateItem, "the item already exists" };
    m_items[key] = value;
    return {};
}

Result<std::optional<Bytes>> MemorySecureStore::copy(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    auto it = m_items.find({ service, account });
    if (it == m_items.end())
        return std::optional<Bytes>();
    return std::optional<Bytes>(it->second);
}

Result<void> MemorySecureStore::remove(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    m_items.erase({ service, account });
    return {};
}

void MemorySecureStore::failNextAdds(int count)
{
    std::lock_guard lock(m_mutex);
    m_failAdds = count;
}

size_t MemorySecureStore::addAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_addAttempts;
}

size_t MemorySecureStore::itemCount() const
{
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

}
