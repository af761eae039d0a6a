#pragma once

#include "kit/base/Result.h"
#include "kit/ui/Geometry.h"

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

    // The size of the whole picture as it shows: the given one's, or the file's as its header
    // declares it (ImageDecoder::fileImageSize; nothing else of the file is read).
    Result<Size> size() const;
    // The whole picture: the one given, or the file decoded (on the calling thread).
    Result<std::shared_ptr<const Image>> fullImage() const;
    // The picture with both sides at least `side` pixels, for a thumbnail or for drawing at a
    // smaller size: the one given, or the file decoded at a reduced size
    // (ImageDecoder::decodeFileCovering), so the whole picture is never held.
    Result<std::shared_ptr<const Image>> thumbnail(int side) const;

private:
    PhotoAsset() = default;

    std::optional<std::filesystem::path> m_file;
    std::shared_ptr<const Image> m_image;
};

}
