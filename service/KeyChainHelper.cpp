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

// Removes the item from the other store when it holds one there (a file it cannot read is left
// alone: nothing can come back from it).
void removeFromOtherStore(const KeyChainHelper::Query& query)
{
    auto other = kit::SecureStore::otherShared();
    if (!other)
        return;
    auto item = other->copy(query.service, query.account);
    if (item && item->has_value())
        (void)other->remove(query.service, query.account);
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
    // A copy left in the other store (one whose move failed) is older than this one.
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
    auto item = store.copy(query.service, query.account);
    if (!item)
        return std::nullopt;
    if (item->has_value())
        return std::move(**item);
    // Only an item the store in use surely lacks is looked for in the other.
    auto other = kit::SecureStore::otherShared();
    if (!other)
        return std::nullopt;
    auto found = other->copy(query.service, query.account);
    if (!found || !found->has_value())
        return std::nullopt;
    Move done { other->description(), store.description(), std::nullopt };
    if (auto added = store.add(query.service, query.account, **found); !added)
        done.failure = added.error().message.value_or("the store refused the item");
    else
        (void)other->remove(query.service, query.account);
    if (move)
        *move = std::move(done);
    return std::move(**found);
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
    (void)kit::SecureStore::shared().remove(query.service, query.account);
    // Else the next load would bring it back from there.
    removeFromOtherStore(query);
    if (key == SessionKey)
        kit::UserDefaults::standard().removeObjectForKey(SessionInKeyringKey);
}
