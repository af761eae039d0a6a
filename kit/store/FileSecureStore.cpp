#include "kit/store/FileSecureStore.h"

#include "kit/base/Base64.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace kit {

FileSecureStore::FileSecureStore(std::filesystem::path file)
    : m_file(std::move(file))
{
}

Result<FileSecureStore::Items> FileSecureStore::readItems() const
{
    Items items;
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return items;
    struct stat st { };
    if (::stat(m_file.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(m_file.c_str(), 0600); // never leave secrets readable by others
    auto bytes = readFile(m_file);
    if (!bytes)
        return bytes.error();
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object() || !json.contains("items") || !json["items"].is_array())
        return Error { ErrorDomain, Failed, "the secure store file is damaged: " + m_file.string() };
    for (auto& item : json["items"]) {
        if (!item.is_object())
            continue;
        auto s = item.find("service");
        auto a = item.find("account");
        auto v = item.find("value");
        if (s == item.end() || a == item.end() || v == item.end() || !s->is_string() || !a->is_string() || !v->is_string())
            continue;
        auto value = base64Decode(v->get<std::string>());
        if (!value)
            continue;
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
    std::filesystem::create_directories(m_file.parent_path(), ec);
    return writeFileAtomically(m_file, toBytes(json.dump()), 0600);
}

Result<void> FileSecureStore::add(const std::string& service, const std::string& account, const Bytes& value)
{
    std::lock_guard lock(m_mutex);
    auto items = readItems();
    // A damaged file is replaced rather than blocking every later write.
    Items current = items ? std::move(items.value()) : Items {};
    auto key = std::make_pair(service, account);
    if (current.count(key))
        return Error { ErrorDomain, DuplicateItem, "the item already exists" };
    current[key] = value;
    return writeItems(current);
}

Result<std::optional<Bytes>> FileSecureStore::copy(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    auto items = readItems();
    if (!items)
        return items.error();
    auto it = items->find({ service, account });
    if (it == items->end())
        return std::optional<Bytes>();
    return std::optional<Bytes>(it->second);
}

Result<void> FileSecureStore::remove(const std::string& service, const std::string& account)
{
    std::lock_guard lock(m_mutex);
    auto items = readItems();
    if (!items)
        return writeItems({});
    if (items->erase({ service, account }) == 0)
        return {};
    return writeItems(*items);
}

}
