#include "kit/store/SecretServiceStore.h"

#include "kit/base/GLibHandles.h"
#include "kit/base/SharedLibrary.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kit {

namespace {

// libsecret, opened when a store first asks for the Secret Service rather than linked: a run
// without a session bus (or whose first frame reads no secret) loads none of it and of GIO.
struct SecretFunctions {
    decltype(&secret_service_get_sync) serviceGet = nullptr;
    decltype(&secret_password_lookup_sync) passwordLookup = nullptr;
    decltype(&secret_password_free) passwordFree = nullptr;
    decltype(&secret_value_new) valueNew = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    decltype(&secret_password_store_binary_sync) storeBinary = nullptr;
    decltype(&secret_password_lookup_binary_sync) lookupBinary = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
};

// The library's functions; null when it cannot be opened (then there is no Secret Service).
const SecretFunctions* secretLibrary()
{
    static const SecretFunctions* functions = []() -> const SecretFunctions* {
        SharedLibrary library("libsecret-1.so.0");
        if (!library.isOpen())
            return nullptr;
        auto* f = new SecretFunctions;
        bool complete = true;
        auto resolve = [&](auto& function, const char* name) { complete = library.resolve(function, name) && complete; };
        resolve(f->serviceGet, "secret_service_get_sync");
        resolve(f->passwordLookup, "secret_password_lookup_sync");
        resolve(f->passwordFree, "secret_password_free");
        resolve(f->valueNew, "secret_value_new");
        resolve(f->valueGet, "secret_value_get");
        resolve(f->valueUnref, "secret_value_unref");
        resolve(f->storeBinary, "secret_password_store_binary_sync");
        resolve(f->lookupBinary, "secret_password_lookup_binary_sync");
        resolve(f->clear, "secret_password_clear_sync");
        if (complete)
            return f;
        delete f;
        return nullptr;
    }();
    return functions;
}

// Only a connected store (which found the library) calls these.
const SecretFunctions& secret()
{
    return *secretLibrary();
}

struct SecretValueRelease {
    void operator()(SecretValue* value) const { secret().valueUnref(value); }
};
using SecretValueHandle = std::unique_ptr<SecretValue, SecretValueRelease>;

// A password as libsecret hands it out: cleared before it is freed.
struct PasswordRelease {
    void operator()(gchar* password) const { secret().passwordFree(password); }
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

bool SecretServiceStore::hasUsableTransport(std::string_view busAddress)
{
    static constexpr std::array<std::string_view, 8> Transports = { "unix", "launchd", "systemd", "tcp", "nonce-tcp", "unixexec", "autolaunch", "vsock" };
    // Entries are separated by ';', each "transport:key=value,...".
    while (!busAddress.empty()) {
        size_t end = std::min(busAddress.find(';'), busAddress.size());
        std::string_view entry = busAddress.substr(0, end);
        busAddress.remove_prefix(std::min(end + 1, busAddress.size()));
        size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            continue;
        for (auto transport : Transports) {
            if (entry.substr(0, colon) == transport)
                return true;
        }
    }
    return false;
}

std::shared_ptr<SecretServiceStore> SecretServiceStore::connect()
{
    // An address without a transport (such as "disabled:") never reaches a bus.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && !hasUsableTransport(bus))
        return nullptr;
    if (!secretLibrary())
        return nullptr;
    GError* rawError = nullptr;
    GObjectHandle<SecretService> service(secret().serviceGet(SECRET_SERVICE_NONE, nullptr, &rawError));
    GErrorHandle serviceError(rawError);
    if (!service)
        return nullptr;
    // Ask once: a bus without a Secret Service fails here rather than on the first write.
    rawError = nullptr;
    PasswordHandle probe(secret().passwordLookup(schema(), nullptr, &rawError, "service", "org.kaxolin.probe", "account", "probe", nullptr));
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
    SecretValueHandle secret(kit::secret().valueNew(reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()), "application/octet-stream"));
    GError* rawError = nullptr;
    std::string label = service + " (" + account + ")";
    gboolean ok = kit::secret().storeBinary(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr, &rawError,
        "service", service.c_str(), "account", account.c_str(), nullptr);
    GErrorHandle error(rawError);
    if (!ok)
        return fromGError(error, "cannot store the item");
    return {};
}

Result<std::optional<Bytes>> SecretServiceStore::copy(const std::string& service, const std::string& account)
{
    GError* rawError = nullptr;
    SecretValueHandle secret(kit::secret().lookupBinary(schema(), nullptr, &rawError,
        "service", service.c_str(), "account", account.c_str(), nullptr));
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot read the item");
    if (!secret)
        return std::optional<Bytes>();
    gsize length = 0;
    const gchar* data = kit::secret().valueGet(secret.get(), &length);
    Bytes bytes(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
    return std::optional<Bytes>(std::move(bytes));
}

Result<void> SecretServiceStore::remove(const std::string& service, const std::string& account)
{
    GError* rawError = nullptr;
    secret().clear(schema(), nullptr, &rawError, "service", service.c_str(), "account", account.c_str(), nullptr);
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot delete the item");
    return {};
}

}
