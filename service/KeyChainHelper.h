#pragma once

#include "kit/store/KeyedArchive.h"

#include <optional>
#include <string>

// Keeps archived objects as secret items of kit::SecureStore, one item per key (service and account
// both the key). Main thread only; the retries of a failed write run on the main run loop.
//
// An item lives in the store in use (kit::SecureStore::shared()). One that an earlier run kept in
// the other store (kit::SecureStore::otherShared(): the file of a run without a session bus, now
// that the keyring answers) is read there when the store in use has none, and moved over: written to
// the store in use, then removed from the other. When that write fails the item stays where it is,
// and is read there again next time. A delete removes the item from both stores, and a save that
// succeeds leaves no older copy in the other. The keyring's copy is left alone while this run
// cannot reach the keyring (kit::SecureStore::keyring()); it is there for a later run that can.
class KeyChainHelper {
public:
    static constexpr const char* SessionKey = "com.Tornim.Kaxolin.session";
    static constexpr const char* YoukeUUIDKey = "com.Tornim.Kaxolin.youke.uuid";
    // The user default that keeps the guest UUID text when its item could not be written.
    static constexpr const char* YoukeUUIDBackUpKey = "YouKeUUIDBackUpKey";
    // The user default that tells where the session was last kept, without the secret: true while
    // it is in the keyring. A run that cannot reach the keyring reads it to say why the user looks
    // signed out. Set by each write of the session, removed when the session is deleted.
    static constexpr const char* SessionInKeyringKey = "SessionKeptInKeyring";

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
    // What load() did with an item it found only in the other store.
    struct Move {
        // The two stores, as kit::SecureStore::description() names them.
        std::string from;
        std::string to;
        // Why the item could not be written to the store in use (it stays in the other); none when
        // it was moved.
        std::optional<std::string> failure;
    };
    // The unarchived value of the item; none when there is no item or it cannot be unarchived. When
    // the item came from the other store, `move` (if given) tells what became of it.
    static std::optional<kit::ArchiveValue> load(const std::string& key, std::optional<Move>* move = nullptr);
    static void deleteItem(const std::string& key);

private:
    static bool add(const std::string& key, const kit::Bytes& value);
    // The item as the store in use keeps it, else as the other one does (then moved over).
    static std::optional<kit::Bytes> copyItem(const std::string& key, std::optional<Move>* move);
};
