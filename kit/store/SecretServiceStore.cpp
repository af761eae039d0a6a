/*
 * Keeps secrets in the desktop's Secret Service through libsecret, which is loaded at run time and
 * reached through one table of function pointers. A store comes from connect(), which checks the
 * bus address, loads the table, gets the bus and then the service, and gives nothing back if a
 * step fails. After that, access() reports how the default collection stands, open() may bring up
 * a dialog to change that, and add(), copy() and remove() find items by service and account,
 * answering Unavailable where going on would need a prompt. GLib errors and references go straight
 * into owning handles, so the early returns release them.
 */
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
    // The types come from the headers through decltype, which does not evaluate its operand, so
    // naming a function here creates no link-time need for libsecret.
    decltype(&secret_service_get_sync) serviceGet = nullptr;
    decltype(&secret_collection_for_alias_sync) collectionForAlias = nullptr;
    decltype(&secret_collection_get_locked) collectionLocked = nullptr;
    decltype(&secret_collection_create_sync) collectionCreate = nullptr;
    decltype(&secret_service_unlock_sync) unlock = nullptr;
    decltype(&secret_service_search_sync) search = nullptr;
    decltype(&secret_service_store_sync) store = nullptr;
    decltype(&secret_attributes_build) attributesBuild = nullptr;
    decltype(&secret_item_get_locked) itemLocked = nullptr;
    decltype(&secret_item_get_secret) itemSecret = nullptr;
    decltype(&secret_item_delete_sync) itemDelete = nullptr;
    decltype(&secret_value_new) valueNew = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    decltype(&secret_error_get_quark) errorQuark = nullptr;
    decltype(&g_dbus_error_quark) dbusErrorQuark = nullptr;
    // GIO's, found through libsecret, which links it.
    decltype(&g_bus_get_sync) busGet = nullptr;
    decltype(&g_dbus_connection_set_exit_on_close) setExitOnClose = nullptr;
};

// The library's functions; null when it cannot be opened (then there is no Secret Service).
const SecretFunctions* secretLibrary()
{
    // The static runs the loading once, even when several threads arrive together, and remembers
    // failure as well: if the library cannot be opened the first time, later calls in this process
    // get null without another try.
    static const SecretFunctions* functions = []() -> const SecretFunctions* {
        SharedLibrary library("libsecret-1.so.0");
        if (!library.isOpen())
            return nullptr;
        auto* f = new SecretFunctions;
        bool complete = true;
        // The lookup stands to the left of && so that it runs even after an earlier name has
        // failed; one missing name leaves complete false for good.
        auto resolve = [&](auto& function, const char* name) { complete = library.resolve(function, name) && complete; };
        resolve(f->serviceGet, "secret_service_get_sync");
        resolve(f->collectionForAlias, "secret_collection_for_alias_sync");
        resolve(f->collectionLocked, "secret_collection_get_locked");
        resolve(f->collectionCreate, "secret_collection_create_sync");
        resolve(f->unlock, "secret_service_unlock_sync");
        resolve(f->search, "secret_service_search_sync");
        resolve(f->store, "secret_service_store_sync");
        resolve(f->attributesBuild, "secret_attributes_build");
        resolve(f->itemLocked, "secret_item_get_locked");
        resolve(f->itemSecret, "secret_item_get_secret");
        resolve(f->itemDelete, "secret_item_delete_sync");
        resolve(f->valueNew, "secret_value_new");
        resolve(f->valueGet, "secret_value_get");
        resolve(f->valueUnref, "secret_value_unref");
        resolve(f->errorQuark, "secret_error_get_quark");
        resolve(f->dbusErrorQuark, "g_dbus_error_quark");
        resolve(f->busGet, "g_bus_get_sync");
        resolve(f->setExitOnClose, "g_dbus_connection_set_exit_on_close");
        // All or nothing: callers use the pointers without testing them, so a table with one
        // missing entry is dropped and counts as no library. A complete table is kept until the
        // process ends.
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
    // Dereferences without a test, so secretLibrary() must have returned non-null before;
    // connect() checks that before its first use.
    return *secretLibrary();
}

struct SecretValueRelease {
    void operator()(SecretValue* value) const { secret().valueUnref(value); }
};
using SecretValueHandle = std::unique_ptr<SecretValue, SecretValueRelease>;

struct HashTableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using AttributesHandle = std::unique_ptr<GHashTable, HashTableRelease>;

// A list of GObjects that a call handed over, with a reference on each.
struct ObjectListRelease {
    // Drops the reference on each element and then frees the nodes. GLib's empty list is a null
    // pointer, so a handle on an empty result tests false and this is not called for it.
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectListHandle = std::unique_ptr<GList, ObjectListRelease>;

const SecretSchema* schema()
{
    // Static, so the pointer handed to libsecret stays valid. The entry with a null name ends the
    // attribute list. With SECRET_SCHEMA_NONE, searches match the schema name too, so changing it
    // would leave items already stored unfound.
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

// Without an error the message is `what` alone; with one it reads like "cannot store the item: "
// followed by GLib's text. The code is Failed either way, so a locked keyring has to be reported
// through locked() instead.
Error fromGError(const GErrorHandle& error, const char* what)
{
    std::string message = what;
    if (error) {
        message += ": ";
        message += error->message;
    }
    return Error { SecureStore::ErrorDomain, SecureStore::Failed, message };
}

Error locked()
{
    return Error { SecureStore::ErrorDomain, SecureStore::Unavailable, "the keyring is locked" };
}

}

// Takes the entries one at a time and stops at the first known transport. For
// "disabled:;unix:path=/x" the first ';' is at 9, so the entry is "disabled:", which matches
// nothing; 10 characters are dropped, and the next entry yields "unix" and true. An empty address
// gives false.
bool SecretServiceStore::hasUsableTransport(std::string_view busAddress)
{
    static constexpr std::array<std::string_view, 8> Transports = { "unix", "launchd", "systemd", "tcp", "nonce-tcp", "unixexec", "autolaunch", "vsock" };
    // Entries are separated by ';', each "transport:key=value,...".
    while (!busAddress.empty()) {
        size_t end = std::min(busAddress.find(';'), busAddress.size());
        std::string_view entry = busAddress.substr(0, end);
        // Skips the entry and its ';'. The last entry has no ';', so end + 1 would pass the end of
        // the view, which remove_prefix does not allow; the min leaves the view empty and ends the
        // loop.
        busAddress.remove_prefix(std::min(end + 1, busAddress.size()));
        size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            continue;
        for (auto transport : Transports) {
            // Compares the whole name before the colon, so "nonce-tcp" needs its own place in the
            // list beside "tcp".
            if (entry.substr(0, colon) == transport)
                return true;
        }
    }
    return false;
}

SecretServiceStore::SecretServiceStore(GObjectHandle<SecretService> service)
    : m_service(std::move(service))
{
}

// The order matters: the address test comes before loading, and loading before the first secret()
// call. A variable that is set but empty is turned away here, while an unset one goes on and
// leaves GIO to find the session bus.
std::shared_ptr<SecretServiceStore> SecretServiceStore::connect()
{
    // An address without a transport (such as "disabled:") never reaches a bus.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && !hasUsableTransport(bus))
        return nullptr;
    if (!secretLibrary())
        return nullptr;
    GError* rawError = nullptr;
    GObjectHandle<GDBusConnection> bus(secret().busGet(G_BUS_TYPE_SESSION, nullptr, &rawError));
    GErrorHandle busError(rawError);
    if (!bus)
        return nullptr;
    // A bus that goes away while the app runs fails the keyring's calls; it does not end the app.
    secret().setExitOnClose(bus.get(), FALSE);
    // GLib expects an error slot to be null when a call starts, and the handle above owns whatever
    // the slot held, so the raw pointer is cleared before it is used again.
    rawError = nullptr;
    GObjectHandle<SecretService> service(secret().serviceGet(SECRET_SERVICE_NONE, nullptr, &rawError));
    GErrorHandle serviceError(rawError);
    if (!service)
        return nullptr;
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    std::shared_ptr<SecretServiceStore> store(new SecretServiceStore(std::move(service)));
    // Ask once, without a prompt: a bus without a Secret Service fails here rather than later.
    if (!store->access())
        return nullptr;
    return store;
}

Result<SecretServiceStore::Access> SecretServiceStore::access() const
{
    GError* rawError = nullptr;
    GObjectHandle<SecretCollection> collection(secret().collectionForAlias(m_service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &rawError));
    GErrorHandle error(rawError);
    // The error is tested before the collection because a null collection has two meanings: with
    // an error the lookup failed, without one no collection carries the default alias, which is
    // Missing.
    if (error)
        return fromGError(error, "cannot reach the keyring");
    if (!collection)
        return Access::Missing;
    return secret().collectionLocked(collection.get()) ? Access::Locked : Access::Open;
}

// Acts on the state access() finds, then asks again and answers from the second look, not from
// what the calls returned. A collection that was already Open passes through both branches
// untouched and gives true.
Result<bool> SecretServiceStore::open()
{
    auto state = access();
    if (!state)
        return state.error();
    GError* rawError = nullptr;
    if (*state == Access::Missing) {
        // As libsecret itself would name the collection it makes for a first store.
        GObjectHandle<SecretCollection> made(secret().collectionCreate(m_service.get(), "Default keyring", SECRET_COLLECTION_DEFAULT,
            SECRET_COLLECTION_CREATE_NONE, nullptr, &rawError));
        GErrorHandle error(rawError);
        // A dismissed dialog makes no collection: the path handed back is "/", which libsecret then
        // fails to read as a collection.
        bool dismissed = error
            && ((error->domain == secret().errorQuark() && error->code == SECRET_ERROR_NO_SUCH_OBJECT)
                || (error->domain == secret().dbusErrorQuark() && error->code == G_DBUS_ERROR_UNKNOWN_METHOD));
        // A dismissal falls through to the second access(), which still finds no collection and so
        // gives false rather than an error.
        if (error && !dismissed)
            return fromGError(error, "cannot make the keyring");
    } else if (*state == Access::Locked) {
        GObjectHandle<SecretCollection> collection(secret().collectionForAlias(m_service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &rawError));
        GErrorHandle lookupError(rawError);
        if (!collection)
            return fromGError(lookupError, "cannot reach the keyring");
        rawError = nullptr;
        // The list holds its own reference on the collection.
        ObjectListHandle objects(g_list_append(nullptr, g_object_ref(collection.get())));
        (void)secret().unlock(m_service.get(), objects.get(), nullptr, nullptr, &rawError);
        GErrorHandle error(rawError);
        if (error)
            return fromGError(error, "cannot unlock the keyring");
    }
    // A dismissed dialog leaves it as it was, without an error.
    auto after = access();
    if (!after)
        return after.error();
    return *after == Access::Open;
}

// Looks for the item first because libsecret's store call would overwrite one with the same
// attributes instead of failing. If the existing item is locked, copy() answers Unavailable and
// that is passed on, not DuplicateItem.
Result<void> SecretServiceStore::add(const std::string& service, const std::string& account, const Bytes& value)
{
    auto existing = copy(service, account);
    if (!existing)
        return existing.error();
    if (existing->has_value())
        return Error { ErrorDomain, DuplicateItem, "the item already exists" };
    // Storing into a locked or missing default collection would ask the user.
    auto state = access();
    if (!state)
        return state.error();
    if (*state != Access::Open)
        return locked();
    // The length is passed explicitly, so zero bytes inside the value are kept. The local variable
    // hides the function secret(), hence the kit:: here and below.
    SecretValueHandle secret(kit::secret().valueNew(reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()), "application/octet-stream"));
    AttributesHandle attributes(kit::secret().attributesBuild(schema(), "service", service.c_str(), "account", account.c_str(), nullptr));
    GError* rawError = nullptr;
    // The label is what keyring programs show to the user; lookups here go by the attributes.
    std::string label = service + " (" + account + ")";
    gboolean ok = kit::secret().store(m_service.get(), schema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr, &rawError);
    GErrorHandle error(rawError);
    if (!ok)
        return fromGError(error, "cannot store the item");
    return {};
}

// Tells three outcomes apart: no match is a success holding an empty optional, a locked item is
// Unavailable, and a failed search or an item without a secret is Failed.
Result<std::optional<Bytes>> SecretServiceStore::copy(const std::string& service, const std::string& account)
{
    AttributesHandle attributes(secret().attributesBuild(schema(), "service", service.c_str(), "account", account.c_str(), nullptr));
    GError* rawError = nullptr;
    // Without SECRET_SEARCH_UNLOCK: a locked item is found, but its secret is not loaded.
    ObjectListHandle items(secret().search(m_service.get(), schema(), attributes.get(), SECRET_SEARCH_LOAD_SECRETS, nullptr, &rawError));
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot read the item");
    if (!items)
        return std::optional<Bytes>();
    // Without SECRET_SEARCH_ALL the search returns at most one item, so the head of the list is
    // enough. The pointer is borrowed from the list, which must outlive its use.
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret().itemLocked(item))
        return locked();
    SecretValueHandle value(secret().itemSecret(item));
    if (!value)
        return Error { ErrorDomain, Failed, "cannot read the item: the keyring gave no secret" };
    gsize length = 0;
    const gchar* data = secret().valueGet(value.get(), &length);
    // valueGet returns a pointer into the SecretValue, so the bytes are copied out before the
    // handle releases it.
    Bytes bytes(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
    return std::optional<Bytes>(std::move(bytes));
}

// Asks for all matches, so duplicates under the same service and account go too, and loads no
// secrets since none are read. No match leaves the loop unentered and succeeds. A locked item or a
// failed delete ends the loop there; items deleted before it stay deleted.
Result<void> SecretServiceStore::remove(const std::string& service, const std::string& account)
{
    AttributesHandle attributes(secret().attributesBuild(schema(), "service", service.c_str(), "account", account.c_str(), nullptr));
    GError* rawError = nullptr;
    ObjectListHandle items(secret().search(m_service.get(), schema(), attributes.get(), SECRET_SEARCH_ALL, nullptr, &rawError));
    GErrorHandle error(rawError);
    if (error)
        return fromGError(error, "cannot delete the item");
    for (GList* at = items.get(); at; at = at->next) {
        auto* item = static_cast<SecretItem*>(at->data);
        // Deleting a locked item would ask the user.
        if (secret().itemLocked(item))
            return locked();
        rawError = nullptr;
        (void)secret().itemDelete(item, nullptr, &rawError);
        GErrorHandle deleteError(rawError);
        if (deleteError)
            return fromGError(deleteError, "cannot delete the item");
    }
    return {};
}

}
