#pragma once

#include "kit/store/KeyedArchive.h"

#include <optional>
#include <string>

// Keeps archived objects as secret items of kit::SecureStore, one item per key (service and account
// both the key). Main thread only; the retries of a failed write run on the main run loop.
class KeyChainHelper {
public:
    static constexpr const char* SessionKey = "com.Tornim.Kaxolin.session";
    static constexpr const char* YoukeUUIDKey = "com.Tornim.Kaxolin.youke.uuid";
    // The user default that keeps the guest UUID text when its item could not be written.
    static constexpr const char* YoukeUUIDBackUpKey = "YouKeUUIDBackUpKey";

    // An item's description: generic password, service = account = the key, available after the
    // device's first unlock.
    struct Query {
        std::string service;
        std::string account;
    };
    static Query getKeychainQuery(const std::string& key);

    // Replaces the item with the keyed archive of `data`. When adding fails, the guest UUID is also
    // kept in the user defaults, and the add is tried again 1 s later and, failing that, 3 s after.
    // A later save() or deleteItem() of the same key cancels retries still pending, so an old value
    // never comes back over a newer one or a deleted item.
    static void save(const std::string& key, const kit::ArchiveValue& data);
    // The unarchived value of the item; none when there is no item or it cannot be unarchived.
    static std::optional<kit::ArchiveValue> load(const std::string& key);
    static void deleteItem(const std::string& key);

private:
    static bool add(const std::string& key, const kit::Bytes& value);
};
