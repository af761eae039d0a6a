#include "service/KeyChainHelper.h"

#include "kit/base/RunLoop.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"

namespace {

// The target under which pending retries are scheduled, named by the item key.
const char g_retryTarget = 0;

constexpr double FirstRetryDelay = 1;
constexpr double SecondRetryDelay = 3;

void cancelRetries(const std::string& key)
{
    kit::RunLoop::main().cancelPreviousPerformRequests(&g_retryTarget, key);
}

// What a run that cannot reach the keyring keeps in its store in place of an item it deletes: an
// empty value (a keyed archive never is one). Read as no item.
const kit::Bytes DeletionMark;

bool isDeletionMark(const kit::Bytes& value)
{
    return value.empty();
}

// Whether this run keeps its items out of a keyring that it cannot reach and that may keep copies of
// them. Not for a store set without saying how the keyring stands (a test's).
bool keyringOutOfReach()
{
    using Keyring = kit::SecureStore::Keyring;
    switch (kit::SecureStore::keyring()) {
    case Keyring::NoBus:
    case Keyring::NoService:
    case Keyring::Locked:
    case Keyring::NotOpened:
        return true;
    case Keyring::InUse:
    case Keyring::NotChosen:
        break;
    }
    return false;
}

// Removes the item's entry from the other store when it holds one there (a file it cannot read is
// left alone: nothing can come back from it).
void removeFromOtherStore(const KeyChainHelper::Query& query)
{
    auto other = kit::SecureStore::otherShared();
    if (!other)
        return;
    auto item = other->copy(query.service, query.account);
    if (item && item->has_value())
        (void)other->remove(query.service, query.account);
}

std::string failureText(const kit::Error& error)
{
    return error.message.value_or("the store refused the item");
}

}

KeyChainHelper::Query KeyChainHelper::getKeychainQuery(const std::string& key)
{
    return Query { key, key };
}

bool KeyChainHelper::add(const std::string& key, const kit::Bytes& value)
{
    auto query = getKeychainQuery(key);
    if (!kit::SecureStore::shared().add(query.service, query.account, value).ok())
        return false;
    if (key == SessionKey)
        kit::UserDefaults::standard().setBool(SessionInKeyringKey, kit::SecureStore::keyring() == kit::SecureStore::Keyring::InUse);
    // An entry left in the other store (one the store in use refused to take over) is older.
    removeFromOtherStore(query);
    return true;
}

void KeyChainHelper::save(const std::string& key, const kit::ArchiveValue& data)
{
    cancelRetries(key);
    auto query = getKeychainQuery(key);
    auto& store = kit::SecureStore::shared();
    (void)store.remove(query.service, query.account);
    kit::Bytes value = kit::KeyedArchive::archive(data);
    if (add(key, value))
        return;

    if (key == YoukeUUIDKey) {
        if (auto* inner = std::get_if<kit::Bytes>(&data)) {
            auto uuid = kit::KeyedArchive::unarchive(*inner);
            if (uuid && std::holds_alternative<std::string>(*uuid))
                kit::UserDefaults::standard().setString(YoukeUUIDBackUpKey, std::get<std::string>(*uuid));
        }
    }
    auto& loop = kit::RunLoop::main();
    loop.performAfterDelay(&g_retryTarget, key, FirstRetryDelay, [key, value] {
        if (add(key, value))
            return;
        kit::RunLoop::main().performAfterDelay(&g_retryTarget, key, SecondRetryDelay, [key, value] {
            (void)add(key, value);
        });
    });
}

std::optional<kit::Bytes> KeyChainHelper::copyItem(const std::string& key, std::optional<Move>* move)
{
    auto query = getKeychainQuery(key);
    auto& store = kit::SecureStore::shared();
    // The other store's entry is newer than the copy of the store in use (see the class comment).
    if (auto other = kit::SecureStore::otherShared()) {
        auto found = other->copy(query.service, query.account);
        if (found && found->has_value()) {
            auto kept = store.copy(query.service, query.account);
            const bool older = kept && kept->has_value();
            Move done { other->description(), store.description(), Move::Kind::Moved, std::nullopt };
            if (isDeletionMark(**found)) {
                done.kind = Move::Kind::Deleted;
                if (auto removed = store.remove(query.service, query.account); !removed)
                    done.failure = failureText(removed.error());
                else
                    (void)other->remove(query.service, query.account);
                // A mark with no copy to delete goes unsaid.
                if (move && (older || done.failure))
                    *move = std::move(done);
                return std::nullopt;
            }
            if (older) {
                done.kind = Move::Kind::Replaced;
                (void)store.remove(query.service, query.account);
            }
            if (auto added = store.add(query.service, query.account, **found); !added)
                done.failure = failureText(added.error());
            else
                (void)other->remove(query.service, query.account);
            if (move)
                *move = std::move(done);
            return std::move(**found);
        }
    }
    auto item = store.copy(query.service, query.account);
    if (!item || !item->has_value() || isDeletionMark(**item))
        return std::nullopt;
    return std::move(**item);
}

std::optional<kit::ArchiveValue> KeyChainHelper::load(const std::string& key, std::optional<Move>* move)
{
    auto item = copyItem(key, move);
    if (!item)
        return std::nullopt;
    auto value = kit::KeyedArchive::unarchive(*item);
    if (!value)
        return std::nullopt;
    return std::move(value).value();
}

void KeyChainHelper::deleteItem(const std::string& key)
{
    cancelRetries(key);
    auto query = getKeychainQuery(key);
    auto& store = kit::SecureStore::shared();
    (void)store.remove(query.service, query.account);
    // Else the next load would bring it back from there.
    removeFromOtherStore(query);
    // The keyring this run cannot reach may keep a copy: the mark deletes it at the next run that
    // reaches the keyring, so that a sign-out made here holds there.
    if (keyringOutOfReach())
        (void)store.add(query.service, query.account, DeletionMark);
    if (key == SessionKey)
        kit::UserDefaults::standard().removeObjectForKey(SessionInKeyringKey);
}
