/*
 * Wraps either a file path or a picture already in memory, and answers size and picture requests
 * from the one it holds, going to the decoder on each call for a file.
 */
#include "kit/services/PhotoAsset.h"

#include "kit/services/ImageDecoder.h"
#include "kit/ui/Image.h"

namespace kit {

std::shared_ptr<const PhotoAsset> PhotoAsset::withFile(std::filesystem::path file)
{
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<PhotoAsset> asset(new PhotoAsset);
    asset->m_file = std::move(file);
    return asset;
}

std::shared_ptr<const PhotoAsset> PhotoAsset::withImage(std::shared_ptr<const Image> image)
{
    std::shared_ptr<PhotoAsset> asset(new PhotoAsset);
    asset->m_image = std::move(image);
    return asset;
}

Result<Size> PhotoAsset::size() const
{
    // With neither file nor picture the size is empty, not an error.
    if (!m_file)
        return m_image ? m_image->size() : Size {};
    return ImageDecoder::fileImageSize(*m_file);
}

Result<std::shared_ptr<const Image>> PhotoAsset::fullImage() const
{
    if (!m_file)
        return m_image;
    return ImageDecoder::decodeFile(*m_file);
}

Result<std::shared_ptr<const Image>> PhotoAsset::thumbnail(int side) const
{
    if (!m_file)
        return m_image;
    return ImageDecoder::decodeFileCovering(*m_file, side);
}

}
