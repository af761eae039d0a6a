#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace kit {

// Secret items ("generic passwords") named by a service and an account, as a phone's keychain keeps
// them. add() fails when the item exists; remove() of a missing item succeeds.
class SecureStore {
public:
    static constexpr const char* ErrorDomain = "kit.securestore";
    enum Code : long { DuplicateItem = 1,
        Unavailable = 2,
        Failed = 3 };

    virtual ~SecureStore() = default;
    virtual Result<void> add(const std::string& service, const std::string& account, const Bytes& value) = 0;
    virtual Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) = 0;
    virtual Result<void> remove(const std::string& service, const std::string& account) = 0;
    // Whether items are kept for the next run (a store in memory keeps them for this one only).
    virtual bool keepsItems() const { return true; }
    // What the store is, for a line on the console: "the keyring", "the file <path>", "memory".
    virtual std::string description() const { return "the secure store"; }

    // How the keyring stands for this run, as the shared store was chosen: in use, or why not.
    enum class Keyring { InUse,
        // No session bus to reach it through (none, or an address without a transport).
        NoBus,
        // The bus answers, but no Secret Service on it.
        NoService,
        // It answers, but cannot be used without asking the user (its default collection is locked
        // or not made yet): the run starts on the file, and openKeyringOnce() may ask.
        Locked,
        // It was asked once this run and not opened (dismissed, or the question failed).
        NotOpened,
        // A store set by setShared() without saying (tests), or memory for want of a folder.
        NotChosen };

    static SecureStore& shared();
    static std::shared_ptr<SecureStore> sharedPtr();
    // Replaces the shared store (tests install a MemorySecureStore), saying how the keyring stands
    // with it (a test's store may stand for the keyring: InUse); nullptr restores the default.
    static void setShared(std::shared_ptr<SecureStore>, Keyring = Keyring::NotChosen);
    // The Secret Service when a session bus answers and the keyring is open, else a file readable
    // only by the user; items in memory when there is no private data folder for that file. Asks
    // the Secret Service nothing that would make the desktop ask the user. `keyring` (if given) tells
    // how the keyring stands, and `waiting` (if given) is set to the keyring when it is Locked.
    static std::shared_ptr<SecureStore> makeDefault(Keyring* keyring = nullptr, std::shared_ptr<SecureStore>* waiting = nullptr);

    // The store that was not chosen for this run but may hold items an earlier run kept: the file
    // when the Secret Service is in use (a run without a session bus keeps its items there); none
    // otherwise (without a session bus the Secret Service cannot be asked, and memory keeps nothing
    // across runs). Made with the shared store.
    static std::shared_ptr<SecureStore> otherShared();
    // Replaces it (tests install a MemorySecureStore); setShared() leaves none.
    static void setOtherShared(std::shared_ptr<SecureStore>);

    // How the keyring stands now (the shared store is made if it was not).
    static Keyring keyring();
    // Why the keyring is not in use, for a line on the console ("there is no session bus", ...);
    // empty while it is.
    static std::string describe(Keyring);

    // What openKeyringOnce() came to: opened (the keyring is now the shared store, the store used
    // until then the other one), or not (dismissed, or `failure` says why).
    struct Opening {
        bool opened = false;
        std::optional<std::string> failure;
    };
    // Asks the user to open the keyring, at most once a run, and only while it is Locked. The
    // question runs on a worker thread of its own, as long as the desktop's dialog stays open; the
    // main thread goes on with the store chosen at start. `done` runs on the main run loop with the
    // outcome, after the shared store was changed (NotOpened when not opened, which no later call
    // asks again). Answers whether it asked. Main thread.
    static bool openKeyringOnce(std::function<void(const Opening&)> done);
};

// Items in memory. Can be told to fail the next adds or removes, as a locked or full keychain would.
class MemorySecureStore final : public SecureStore {
public:
    // `description` names the store on the console (a test's store may stand for another kind).
    explicit MemorySecureStore(std::string description = "memory")
        : m_description(std::move(description))
    {
    }

    Result<void> add(const std::string& service, const std::string& account, const Bytes& value) override;
    Result<std::optional<Bytes>> copy(const std::string& service, const std::string& account) override;
    Result<void> remove(const std::string& service, const std::string& account) override;
    bool keepsItems() const override { return false; }
    std::string description() const override { return m_description; }

    void failNextAdds(int count);
    void failNextRemoves(int count);
    size_t addAttempts() const;
    size_t itemCount() const;

private:
    const std::string m_description;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Bytes> m_items;
    int m_failAdds = 0;
    int m_failRemoves = 0;
    size_t m_addAttempts = 0;
};

}
