#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"
#include "kit/ui/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace kit {

class Image;

inline constexpr const char* ImageDecoderErrorDomain = "ImageDecoderErrorDomain";

enum class ImageDecoderError : long {
    Unreadable = 1, // not a JPEG or PNG picture, a damaged one, or a file that cannot be read
    TooLarge = 2, // a longer file, a wider side or more pixels than the limits allow
};

// What a picture may cost before any of it is decoded: the length of its file, the longer side and
// the pixels. The defaults are the app's: 10 MB, 8192 pixels, 16 megapixels (64 MB decoded).
struct ImageDecoderLimits {
    uint64_t maximumFileLength = 10 * 1024 * 1024;
    int maximumDimension = 8192;
    int64_t maximumPixels = 4096 * 4096;
};

// Turns JPEG (libjpeg-turbo) and PNG (libpng) pictures into pictures of pixels at scale 1, keeping a
// JPEG's orientation tag as the picture's orientation (as a camera photo arrives).
//
// Untrusted pictures: every decoding keeps to its Limits. A file longer than the limit is refused
// before it is read (a sparse file of gigabytes costs nothing); the width and height its header
// declares are read first and checked before any pixel is decoded or any room made for them; a
// progressive JPEG of more scans than the library's limit (500) and a JPEG the library warns about
// (damaged data) are refused; and a picture the memory cannot hold is an error, never an end of
// the program. A refusal is an error of ImageDecoderErrorDomain. Any thread.
class ImageDecoder {
public:
    using Limits = ImageDecoderLimits;

    // The width and height in pixels that the header of the JPEG or PNG picture declares (before
    // any orientation), read from its first bytes; an error when they cannot be found.
    static Result<std::pair<int64_t, int64_t>> declaredDimensions(const Bytes&);

    // The size of the picture decodeFile would give (its width and height turned by a JPEG's
    // orientation tag), read from the first bytes of the file only; the refusals of decodeFile
    // that the header shows.
    static Result<Size> fileImageSize(const std::filesystem::path&, const Limits& = {});

    static Result<std::shared_ptr<const Image>> decode(const Bytes&, const Limits& = {});
    static Result<std::shared_ptr<const Image>> decodeFile(const std::filesystem::path&, const Limits& = {});
    // The picture of the file reduced while it is decoded, for a thumbnail: as small as it can be
    // made cheaply while both its sides stay at least `side` pixels (never larger than the file's
    // own picture). A JPEG is decoded at a reduced scale, a PNG row by row into its reduction, so
    // the full picture is never held.
    static Result<std::shared_ptr<const Image>> decodeFileCovering(const std::filesystem::path&, int side, const Limits& = {});
};

}
