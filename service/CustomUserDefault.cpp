#include "service/CustomUserDefault.h"

#include "kit/store/AppDirectories.h"
#include "kit/store/Files.h"

#include <cerrno>

namespace {

constexpr const char* FolderName = "UserDefault";
constexpr const char* ArchiveClassName = "CustomUserDefault";

}

std::shared_ptr<CustomUserDefault> CustomUserDefault::initWithUserId(const std::optional<std::string>& userId)
{
    if (!userId)
        return nullptr;
    auto store = std::make_shared<CustomUserDefault>(*userId);
    store->load();
    return store;
}

std::optional<std::filesystem::path> CustomUserDefault::filePath() const
{
    if (!kit::isSafeFileName(m_userId))
        return std::nullopt;
    auto data = kit::AppDirectories::data();
    if (data.empty()) // no private data folder: memory only
        return std::nullopt;
    return data / FolderName / m_userId;
}

void CustomUserDefault::load()
{
    m_dictionary.clear();
    m_fileUnreadable = false;
    auto path = filePath();
    if (!path)
        return;
    auto bytes = kit::readStoreFile(*path);
    if (!bytes && bytes.error().code == EFBIG) {
        // Far too long for a user's settings, so not read: set aside, and the store starts empty.
        // Said once: the next load finds no file there.
        m_fileUnreadable = !kit::setTooLargeFileAside(*path, "settings", "the settings start anew", "changes last until the app ends").aside;
        return;
    }
    if (!bytes) {
        if (bytes.error().code == ENOENT)
            return;
        // There but not readable: kept as it is, and said once a run however often it is loaded.
        m_fileUnreadable = true;
        kit::reportUnreadableFile(*path, bytes.error(), "settings", "changes last until the app ends");
        return;
    }
    auto root = kit::KeyedArchive::unarchive(*bytes);
    auto* object = root ? std::get_if<std::shared_ptr<const kit::ArchiveObject>>(&*root) : nullptr;
    if (!object || !*object) {
        // Not what save() writes: set aside as the oversize file is, and said once.
        m_fileUnreadable = !kit::setDamagedFileAside(*path, "settings", "the settings start anew", "changes last until the app ends").aside;
        return;
    }
    m_dictionary = (*object)->fields();
}

void CustomUserDefault::save()
{
    auto path = filePath();
    if (!path || m_fileUnreadable)
        return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec)
        return;
    auto object = std::make_shared<kit::ArchiveObject>(ArchiveClassName);
    for (auto& [key, value] : m_dictionary)
        object->setValue(key, value);
    (void)kit::writeFileAtomically(*path, kit::KeyedArchive::archive(std::shared_ptr<const kit::ArchiveObject>(object)));
}

void CustomUserDefault::setObject(kit::ArchiveValue value, const std::string& key)
{
    m_dictionary[key] = std::move(value);
    save();
}

std::optional<kit::ArchiveValue> CustomUserDefault::objectForKey(const std::string& key) const
{
    auto it = m_dictionary.find(key);
    if (it == m_dictionary.end())
        return std::nullopt;
    return it->second;
}
