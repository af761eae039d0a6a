#pragma once

#include "kit/store/KeyedArchive.h"

#include <optional>
#include <string>

// Keeps archived objects as secret items of kit::SecureStore, one item per key (service and account
// both the key). Main thread only; the retries of a failed write run on the main run loop.
//
// An item lives in the store in use (kit::SecureStore::shared()). While the keyring is in use, the
// file of the runs that cannot reach it is the other store (kit::SecureStore::otherShared()), and
// every write and delete of the item removes its entry there. So the file holds an entry beside the
// keyring only when a run that could not reach the keyring (no session bus, no Secret Service, locked
// and not opened) wrote or deleted the item after the keyring's copy was written: that entry is the
// newer, and it wins. A value is moved over (written to the keyring in place of its copy, then
// removed from the file); a deletion mark, which such a run leaves in the file in place of an item
// it deletes, deletes the keyring's copy, then goes. When the keyring refuses the change, the file
// keeps its entry, which this run reads and the next one tries again. Without an entry in the file
// the keyring's copy stands: a run that could not reach the keyring and changed nothing loses it no
// copy.
//
// The stores alone decide which copy is newer. The user default SessionInKeyringKey says where the
// session was last written too, but it lives in another file, which a run may not have (a new
// settings file, a damaged one set aside, a folder that cannot be written): deciding on it could
// take the keyring's older session over the file's newer one, or bring back a session ended while
// the keyring could not be reached.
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
    // What load() did with an entry it found in the other store.
    struct Move {
        enum class Kind {
            // The item was only there, and was moved to the store in use.
            Moved,
            // It was newer than the copy the store in use kept, which it replaced.
            Replaced,
            // It was a deletion mark: the copy the store in use kept was deleted.
            Deleted
        };
        // The two stores, as kit::SecureStore::description() names them.
        std::string from;
        std::string to;
        Kind kind = Kind::Moved;
        // Why the store in use refused the change (the other store keeps its entry); none when it
        // was made.
        std::optional<std::string> failure;
    };
    // The unarchived value of the item; none when there is no item, it was deleted, or it cannot be
    // unarchived. When the other store held a newer entry, `move` (if given) tells what became of it.
    static std::optional<kit::ArchiveValue> load(const std::string& key, std::optional<Move>* move = nullptr);
    // Deletes the item from both stores. A run that cannot reach the keyring leaves a deletion mark
    // in its store instead, for the next run that reaches the keyring.
    static void deleteItem(const std::string& key);

private:
    static bool add(const std::string& key, const kit::Bytes& value);
    // The item as the other store's entry has it when there is one (then moved over, or deleted),
    // else as the store in use keeps it.
    static std::optional<kit::Bytes> copyItem(const std::string& key, std::optional<Move>* move);
};
