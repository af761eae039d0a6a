/*
 * Keeps secret items as one JSON document, an "items" array of service, account and base64 value,
 * and holds nothing of it in memory between calls. Each add, copy and remove locks the mutex,
 * reads the whole file into a map and works on that map; a change then writes the whole map back.
 * The lock spans both halves, so two threads using one store cannot lose each other's change.
 * readItems sorts failures in two: a file that may be replaced (damaged is true) and one that must
 * stay as it is.
 */
#include "kit/store/FileSecureStore.h"

#include "kit/base/Base64.h"
#include "kit/base/Utf8.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

#include <cerrno>

namespace kit {

FileSecureStore::FileSecureStore(std::filesystem::path file)
    : m_file(std::move(file))
{
}

Result<FileSecureStore::Items> FileSecureStore::readItems(bool& damaged) const
{
    damaged = false;
    Items items;
    auto bytes = readPrivateFile(m_file);
    if (!bytes && bytes.error().code == EFBIG) {
        // Far too long for the items, so not read: set aside, and the store starts empty. Like a
        // damaged file, this call reports it and a change may then write a new file; later calls
        // find no file.
        auto tooLarge = setTooLargeFileAside(m_file, "secure store", "the store starts anew", {});
        // damaged stays false here: the file still stands at its path, so add and remove must stop
        // instead of writing over it.
        if (!tooLarge.aside)
            return Error { ErrorDomain, Failed, "the secure store file is too long to read and is kept: " + m_file.string() };
        damaged = true;
        return Error { ErrorDomain, Failed, std::move(tooLarge.message) };
    }
    if (!bytes) {
        // No file is the normal first run, an empty store and not an error.
        if (bytes.error().code == ENOENT)
            return items;
        return Error { ErrorDomain, Failed, "the secure store file cannot be used: " + bytes.error().message.value_or(m_file.string()) };
    }
    // With exceptions off, a parse failure gives a discarded value, which is_object() below turns
    // down like any other wrong shape.
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object() || !json.contains("items") || !json["items"].is_array()) {
        damaged = true;
        return Error { ErrorDomain, Failed, "the secure store file is damaged: " + m_file.string() };
    }
    for (auto& item : json["items"]) {
        if (!item.is_object())
            continue;
        auto s = item.find("service");
        auto a = item.find("account");
        auto v = item.find("value");
        // A malformed entry is passed over so that it does not cost the user the others. It is
        // then not in the map, so the next change writes the file without it.
        if (s == item.end() || a == item.end() || v == item.end() || !s->is_string() || !a->is_string() || !v->is_string())
            continue;
        auto value = base64Decode(v->get<std::string>());
        if (!value)
            continue;
        // If the file lists a pair twice, the later entry wins.
        items[{ s->get<std::string>(), a->get<std::string>() }] = std::move(*value);
    }
    return items;
}

Result<void> FileSecureStore::writeItems(const Items& items) const
{
    nlohmann::json list = nlohmann::json::array();
    for (auto& [key, value] : items)
        list.push_back({ { "service", key.first }, { "account", key.second }, { "value", base64Encode(value) } });
    nlohmann::json json = { { "items", list } };
    std::error_code ec;
    // The outcome is not looked at: without the folder, writeFileAtomically cannot create its
    // temporary file and reports that.
    std::filesystem::create_directories(m_file.parent_path(), ec);
    // add() lets only UTF-8 names in; the replacement keeps a damaged name from ever throwing.
    return writeFileAtomically(m_file, toBytes(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), 0600);
}

bool FileSecureStore::keepsItems() const
{
    return canWriteFilesIn(m_file.parent_path());
}

Result<void> FileSecureStore::add(const std::string& service, const std::string& account, const Bytes& value)
{
    if (!isValidUtf8(service) || !isValidUtf8(account))
        return Error { ErrorDomain, Failed, "the service and account of an item must be UTF-8 text" };
    std::lock_guard lock(m_mutex);
    bool damaged = false;
    auto items = readItems(damaged);
    // A file that was not read may hold good items, so the change stops before anything is
    // written.
    if (!items && !damaged)
        return items.error();
    // A damaged file is replaced rather than blocking every later write.
    Items current = items ? std::move(items.value()) : Items {};
    auto key = std::make_pair(service, account);
    // add never overwrites; to change a value, the caller removes the item first.
    if (current.count(key))
        return Error { ErrorDomain, DuplicateItem, "the item already exists" };
    current[key] = value;
    return writeItems(current);
}

Result<std::optional<Bytes>> FileSecureStore::copy(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    bool damaged = false;
    auto items = readItems(damaged);
    if (!items)
        return items.error();
    auto it = items->find({ service, account });
    // An unknown item is a success without a value, which callers must tell from an error.
    if (it == items->end())
        return std::optional<Bytes>();
    return std::optional<Bytes>(it->second);
}

Result<void> FileSecureStore::remove(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    bool damaged = false;
    auto items = readItems(damaged);
    // Nothing can be picked out of a damaged file, so an empty list replaces it and the item is
    // gone either way.
    if (!items)
        return damaged ? writeItems({}) : Result<void>(items.error());
    // Removing an item that is not there succeeds and leaves the file unwritten.
    if (items->erase({ service, account }) == 0)
        return {};
    return writeItems(*items);
}

}
