#include "kit/store/SecureStore.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/SecretServiceStore.h"

#include <cstdlib>

namespace kit {

namespace {
// All guarded by g_sharedMutex.
std::mutex g_sharedMutex;
std::shared_ptr<SecureStore> g_shared;
std::shared_ptr<SecureStore> g_other;
SecureStore::Keyring g_keyring = SecureStore::Keyring::NotChosen;
// The keyring while it is Locked: the store openKeyringOnce() opens.
std::shared_ptr<SecureStore> g_waiting;
// Whether this run asked to open the keyring (a new choice of the shared store forgets it).
bool g_asked = false;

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
    g_shared = SecureStore::makeDefault(&g_keyring, &g_waiting);
    g_other = g_keyring == SecureStore::Keyring::InUse ? makeFileStore() : nullptr;
    g_asked = false;
}

// The worker that asks to open the keyring. Never destroyed: the question may still wait for the
// user when the process exits (destroying the queue would join it).
DispatchQueue& keyringQueue()
{
    static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::create("kit.securestore.keyring", DispatchQueue::Kind::Serial));
    return **queue;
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

void SecureStore::setShared(std::shared_ptr<SecureStore> store, Keyring keyring)
{
    std::lock_guard lock(g_sharedMutex);
    g_shared = std::move(store);
    g_other = nullptr;
    g_keyring = keyring;
    g_waiting = nullptr;
    g_asked = false;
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

SecureStore::Keyring SecureStore::keyring()
{
    std::lock_guard lock(g_sharedMutex);
    makeSharedLocked();
    return g_keyring;
}

std::string SecureStore::describe(Keyring keyring)
{
    switch (keyring) {
    case Keyring::InUse:
        return {};
    case Keyring::NoBus:
        return "there is no session bus";
    case Keyring::NoService:
        return "no Secret Service answers on the session bus";
    case Keyring::Locked:
        return "it is locked";
    case Keyring::NotOpened:
        return "it was not unlocked";
    case Keyring::NotChosen:
        break;
    }
    return "it is not used";
}

std::shared_ptr<SecureStore> SecureStore::makeDefault(Keyring* keyring, std::shared_ptr<SecureStore>* waiting)
{
    Keyring found = Keyring::NoBus;
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && SecretServiceStore::hasUsableTransport(bus)) {
        found = Keyring::NoService;
        if (auto store = SecretServiceStore::connect()) {
            auto access = store->access();
            if (access && *access == SecretServiceStore::Access::Open) {
                if (keyring)
                    *keyring = Keyring::InUse;
                return store;
            }
            if (access) {
                // Locked, or no default collection yet: using it now would ask the user on this
                // thread. The file serves until openKeyringOnce() has opened it.
                found = Keyring::Locked;
                if (waiting)
                    *waiting = store;
            }
        }
    }
    if (keyring)
        *keyring = found;
    if (auto file = makeFileStore())
        return file;
    // No private folder to keep secrets in: they last for this run only.
    return std::make_shared<MemorySecureStore>();
}

bool SecureStore::openKeyringOnce(std::function<void(const Opening&)> done)
{
    std::shared_ptr<SecretServiceStore> keyring;
    {
        std::lock_guard lock(g_sharedMutex);
        makeSharedLocked();
        if (g_keyring != Keyring::Locked || g_asked)
            return false;
        keyring = std::dynamic_pointer_cast<SecretServiceStore>(g_waiting);
        if (!keyring)
            return false;
        g_asked = true;
    }
    keyringQueue().async([keyring, done = std::move(done)]() mutable {
        auto opened = keyring->open();
        Opening outcome;
        outcome.opened = opened && *opened;
        if (!opened)
            outcome.failure = opened.error().message.value_or("the keyring failed");
        RunLoop::main().post([keyring, outcome, done = std::move(done)] {
            {
                std::lock_guard lock(g_sharedMutex);
                // A store chosen anew since (a test's) is left as it is.
                if (g_waiting != keyring)
                    return;
                g_waiting = nullptr;
                if (outcome.opened) {
                    g_other = std::move(g_shared);
                    g_shared = keyring;
                    g_keyring = Keyring::InUse;
                } else {
                    g_keyring = Keyring::NotOpened;
                }
            }
            if (done)
                done(outcome);
        });
    });
    return true;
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
    if (m_failRemoves > 0) {
        --m_failRemoves;
        return Error { ErrorDomain, Failed, "the store refused to remove the item" };
    }
    m_items.erase({ service, account });
    return {};
}

void MemorySecureStore::failNextAdds(int count)
{
    std::lock_guard lock(m_mutex);
    m_failAdds = count;
}

void MemorySecureStore::failNextRemoves(int count)
{
    std::lock_guard lock(m_mutex);
    m_failRemoves = count;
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
