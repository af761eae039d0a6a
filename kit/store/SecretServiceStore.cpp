#include "kit/store/SecretServiceStore.h"

#include "kit/base/GLibHandles.h"

#include <libsecret/secret.h>

namespace kit {

namespace {

struct SecretValueRelease {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValueHandle = std::unique_ptr<SecretValue, SecretValueRelease>;

// A password as libsecret hands it out: cleared before it is freed.
struct PasswordRelease {
    void operator()(gchar* password) const { secret_password_free(password); }
};
using PasswordHandle = std::unique_ptr<gchar, PasswordRelease>;

const SecretSchema* schema()
{
    static const SecretSchema s = {
        "org.kaxolin.SecureItem",
        SECRET_SCHEMA_NONE,
        {
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
    };
    return &s;
}

Error fromGError(const GErrorHandle& error, const char* what)
{
    std::string message = what;
    if (error) {
        message += ": ";
        message += error->message;
    }
    return Error { SecureStore::ErrorDomain, SecureStore::Failed, message };
}

}

std::shared_ptr<SecretServiceStore> SecretServiceStore::connect()
{
    GError* rawError = nullptr;
    GObjectHandle<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &rawError));
    GErrorHandle serviceError(rawError);
    if (!service)
        return nullptr;
    // Ask once: a bus without a Secret Service fails here rather than on the first write.
    rawError = nullptr;
    PasswordHandle probe(secret_password_lookup_sync(schema(), nullptr, &rawError, "service", "org.kaxolin.probe", "account", "probe", nullptr));
    GErrorHandle probeError(rawError);
    if (probeError)
        return nullptr;
    return std::shared_ptr<SecretServiceStore>(new SecretServiceStore);
}

Result<void> SecretServiceStore::add(const std::string& service, const std::string& account, const Bytes& value)
{
    auto existing = copy(service, account);
    if (!existing)
        return existing.error();
    if (existing->has_value())
        return Error { ErrorDomain, DuplicateItem, "the item already exists" };
    SecretValueHandle secret(secret_value_new(reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()), "application/octet-stream"));
    GError* rawError = nullptr;
    std::string label = service + " (" + account + ")";
    gboolean ok = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr, &rawError,
        "service", service.c_str(), "account", account.c_str(), nullptr);
    GErrorHandle error(rawError);
    if (!ok)
        return fromGError(error, "cannot store the item");
    return {};
}

Result<std::optional<Bytes>> SecretServiceStore::copy(const std::string& service, const std::string& account)
{
    GError* rawError = nullptr;
    SecretValueHandle secret(secret_password_lookup_binary_sync(schema(), nullptr, &rawError,
        "service", service.c_str(), "account", account.c_str(), nullptr));
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot read the item");
    if (!secret)
        return std::optional<Bytes>();
    gsize length = 0;
    const gchar* data = secret_value_get(secret.get(), &length);
    Bytes bytes(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
    return std::optional<Bytes>(std::move(bytes));
}

Result<void> SecretServiceStore::remove(const std::string& service, const std::string& account)
{
    GError* rawError = nullptr;
    secret_password_clear_sync(schema(), nullptr, &rawError, "service", service.c_str(), "account", account.c_str(), nullptr);
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot delete the item");
    return {};
}

}
