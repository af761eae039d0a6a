#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class Image;
class TestHooks;

// The device's photo library, as the photo pickers offer it. This stand-in holds either the
// pictures of a folder (its JPEG and PNG files in name order, read each time they are asked for;
// unreadable files are left out) or pictures given directly (tests). Empty until one is set.
// Main thread.
class PhotoLibrary {
public:
    static PhotoLibrary& shared();

    void setFolder(std::filesystem::path);
    void setImages(std::vector<std::shared_ptr<const Image>>);
    std::vector<std::shared_ptr<const Image>> photos() const;

private:
    friend class TestHooks;
    // No folder and no pictures, as at start.
    void reset();

    PhotoLibrary() = default;

    std::optional<std::filesystem::path> m_folder;
    std::vector<std::shared_ptr<const Image>> m_images;
};

}
