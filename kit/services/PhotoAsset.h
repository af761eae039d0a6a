#pragma once

#include "kit/base/Result.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace kit {

class Image;

// One picture of the photo library: a file of the pictures folder, read only when its picture is
// asked for, or a picture given whole. A file is decoded within the decoder's limits
// (ImageDecoder), so a file that is too long, declares too many pixels, is damaged or has gone
// gives an error instead of a picture. Immutable; any thread.
class PhotoAsset {
public:
    static std::shared_ptr<const PhotoAsset> withFile(std::filesystem::path);
    static std::shared_ptr<const PhotoAsset> withImage(std::shared_ptr<const Image>);

    const std::optional<std::filesystem::path>& file() const { return m_file; }
    // The picture given; null for a file.
    const std::shared_ptr<const Image>& image() const { return m_image; }

    // The whole picture: the one given, or the file decoded (on the calling thread).
    Result<std::shared_ptr<const Image>> fullImage() const;
    // The picture for a thumbnail whose sides are at least `side` pixels: the one given, or the
    // file decoded at a reduced size (ImageDecoder::decodeFileCovering).
    Result<std::shared_ptr<const Image>> thumbnail(int side) const;

private:
    PhotoAsset() = default;

    std::optional<std::filesystem::path> m_file;
    std::shared_ptr<const Image> m_image;
};

}
