/*
 * Supplies the photo pickers with assets, either listed from a folder or wrapped around pictures
 * given directly. Setting one source clears the other, and a set folder decides which one is read.
 * Folders are listed afresh on each request and not cached, so a new file shows up the next time.
 * The user's pictures folder is worked out separately from the environment and the desktop's
 * settings file, and has no effect until it is passed to setFolder.
 */
#include "kit/services/PhotoLibrary.h"

#include "kit/base/DispatchQueue.h"
#include "kit/services/PhotoAsset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kit {

namespace {

std::filesystem::path homeFolder()
{
    // An unset HOME and an empty one are treated alike: both give an empty path.
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/Pictures" or an absolute path.
std::optional<std::filesystem::path> picturesEntry(const std::filesystem::path& file)
{
    // A file that cannot be opened yields no lines, so the result is nullopt and the caller falls
    // back to its default.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        // The key must start the line, so a line commented out with # is passed over.
        if (!line.starts_with(key))
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME")) {
            // "$HOME/Pictures" loses its first five characters and then its slashes, leaving
            // "Pictures". The slashes must go, because joining a path with an absolute one
            // discards the left side, here the home folder.
            auto rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return homeFolder() / rest;
        }
        // A value that is neither under $HOME nor absolute is ignored, and the search goes on with
        // the next line.
        if (!value.empty() && value.front() == '/')
            return std::filesystem::path(value);
    }
    return std::nullopt;
}

}

PhotoLibrary& PhotoLibrary::shared()
{
    // Allocated once and never deleted, so it stays usable while the process shuts down.
    static auto* library = new PhotoLibrary;
    return *library;
}

std::filesystem::path PhotoLibrary::userPicturesFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path config = configHome && *configHome ? std::filesystem::path(configHome) : homeFolder() / ".config";
    if (auto entry = picturesEntry(config / "user-dirs.dirs"))
        return *entry;
    return homeFolder() / "Pictures";
}

void PhotoLibrary::setFolder(std::filesystem::path folder)
{
    m_folder = std::move(folder);
    m_images.clear();
}

void PhotoLibrary::setImages(std::vector<std::shared_ptr<const Image>> images)
{
    m_folder.reset();
    m_images.clear();
    for (auto& image : images)
        m_images.push_back(PhotoAsset::withImage(std::move(image)));
}

std::vector<std::shared_ptr<const PhotoAsset>> PhotoLibrary::listFolder(const std::filesystem::path& folder)
{
    struct File {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
    };
    std::vector<File> files;
    std::error_code ec;
    // The error_code forms do not throw. A missing or unreadable folder gives an empty list, and
    // an error midway ends the listing with the files found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        // Lets names such as "A.JPG" match. The unsigned char matters because std::tolower is
        // undefined for negative values.
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || (extension != ".jpg" && extension != ".jpeg" && extension != ".png"))
            continue;
        // The time is read once per file, so the sort compares fixed values even if a file changes
        // meanwhile. A file whose time cannot be read is left out.
        auto modified = it->last_write_time(fileError);
        if (!fileError)
            files.push_back({ it->path(), modified });
    }
    // Newest first; pictures of the same time by name.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    std::vector<std::shared_ptr<const PhotoAsset>> out;
    out.reserve(files.size());
    for (auto& file : files)
        out.push_back(PhotoAsset::withFile(std::move(file.path)));
    return out;
}

std::vector<std::shared_ptr<const PhotoAsset>> PhotoLibrary::assets() const
{
    return m_folder ? listFolder(*m_folder) : m_images;
}

void PhotoLibrary::loadAssets(AssetsHandler handler) const
{
    // Here the handler runs before loadAssets returns, so a caller must be ready for it by then.
    if (!m_folder) {
        handler(m_images);
        return;
    }
    // The task works on its own copy of the folder's path, so a later setFolder does not affect a
    // listing under way.
    DispatchQueue::global().async([folder = *m_folder, handler = std::move(handler)]() mutable {
        auto assets = listFolder(folder);
        DispatchQueue::asyncMain([assets = std::move(assets), handler = std::move(handler)]() mutable { handler(std::move(assets)); });
    });
}

void PhotoLibrary::reset()
{
    m_folder.reset();
    m_images.clear();
}

}
