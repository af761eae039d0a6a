#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class Image;
class PhotoAsset;
class TestHooks;

// The device's photo library, as the photo pickers offer it. This stand-in holds either the
// pictures of a folder (its JPEG and PNG files, newest first, listed each time they are asked for;
// a file is read only when its picture is: PhotoAsset) or pictures given directly (tests). The app
// sets the user's pictures folder (userPicturesFolder) at start-up; empty until one is set. Main
// thread.
class PhotoLibrary {
public:
    using AssetsHandler = std::function<void(std::vector<std::shared_ptr<const PhotoAsset>>)>;

    static PhotoLibrary& shared();
    // The user's pictures folder: XDG_PICTURES_DIR of the user's "user-dirs.dirs" (in
    // $XDG_CONFIG_HOME, else ~/.config), else "Pictures" in the home folder.
    static std::filesystem::path userPicturesFolder();

    void setFolder(std::filesystem::path);
    void setImages(std::vector<std::shared_ptr<const Image>>);
    const std::optional<std::filesystem::path>& folder() const { return m_folder; }
    // The pictures, listed on the calling thread.
    std::vector<std::shared_ptr<const PhotoAsset>> assets() const;
    // The pictures for a page: given pictures at once; a folder's listed off the main thread, the
    // handler running on the main thread once they are.
    void loadAssets(AssetsHandler) const;

private:
    friend class TestHooks;
    // No folder and no pictures, as at start.
    void reset();

    PhotoLibrary() = default;

    static std::vector<std::shared_ptr<const PhotoAsset>> listFolder(const std::filesystem::path&);

    std::optional<std::filesystem::path> m_folder;
    std::vector<std::shared_ptr<const PhotoAsset>> m_images;
};

}
