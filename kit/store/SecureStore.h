#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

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

    static SecureStore& shared();
    static std::shared_ptr<SecureStore> sharedPtr();
    // Replaces the shared store (tests install a MemorySecureStore); nullptr restores the default.
    static void setShared(std::shared_ptr<SecureStore>);
    // The Secret Service when a session bus answers, else a file readable only by the user; items in
    // memory when there is no private data folder for that file.
    static std::shared_ptr<SecureStore> makeDefault();

    // The store that was not chosen for this run but may hold items an earlier run kept: the file
    // when the Secret Service is in use (a run without a session bus keeps its items there); none
    // otherwise (without a session bus the Secret Service cannot be asked, and memory keeps nothing
    // across runs). Made with the shared store.
    static std::shared_ptr<SecureStore> otherShared();
    // Replaces it (tests install a MemorySecureStore); setShared() leaves none.
    static void setOtherShared(std::shared_ptr<SecureStore>);
};

// Items in memory. Can be told to fail the next adds, as a locked or full keychain would.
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
    size_t addAttempts() const;
    size_t itemCount() const;

private:
    const std::string m_description;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Bytes> m_items;
    int m_failAdds = 0;
    size_t m_addAttempts = 0;
};

}
