#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <filesystem>
#include <memory>

namespace kit {

class Image;

inline constexpr const char* ImageDecoderErrorDomain = "ImageDecoderErrorDomain";

// Turns JPEG (libjpeg-turbo) and PNG (libpng) files into pictures of pixels at scale 1, keeping a
// JPEG's orientation tag as the picture's orientation (as a camera photo arrives). Anything else,
// damaged data (a JPEG the library warns about) or a progressive JPEG of more scans than the
// library's limit (500) is an error of ImageDecoderErrorDomain. Any thread.
class ImageDecoder {
public:
    static Result<std::shared_ptr<const Image>> decode(const Bytes&);
    static Result<std::shared_ptr<const Image>> decodeFile(const std::filesystem::path&);
};

}
