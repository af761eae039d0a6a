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

}

KeyChainHelper::Query KeyChainHelper::getKeychainQuery(const std::string& key)
{
    return Query { key, key };
}

bool KeyChainHelper::add(const std::string& key, const kit::Bytes& value)
{
    auto query = getKeychainQuery(key);
    return kit::SecureStore::shared().add(query.service, query.account, value).ok();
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

std::optional<kit::ArchiveValue> KeyChainHelper::load(const std::string& key)
{
    auto query = getKeychainQuery(key);
    auto item = kit::SecureStore::shared().copy(query.service, query.account);
    if (!item || !item->has_value())
        return std::nullopt;
    auto value = kit::KeyedArchive::unarchive(**item);
    if (!value)
        return std::nullopt;
    return std::move(value).value();
}

void KeyChainHelper::deleteItem(const std::string& key)
{
    cancelRetries(key);
    auto query = getKeychainQuery(key);
    (void)kit::SecureStore::shared().remove(query.service, query.account);
}
