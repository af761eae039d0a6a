#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <memory>

namespace kit {
class Image;
class PhotoAsset;
}

// The form in which the server receives a photo: the upload encoding of the image helpers. A photo
// that cannot be encoded (none, or a picture of no size) stops its call before anything is sent.
class PhotoField {
public:
    // The JPEG bytes, or the PhotoEncoding error.
    static kit::Result<kit::Bytes> encoded(const std::shared_ptr<const kit::Image>&);
    // The same for a photo where it comes from (a file, or a picture): a file is decoded only at
    // a size that covers the size sent, never whole; what is sent is the encoding of its whole
    // picture. A file that cannot be decoded is the PhotoEncoding error. Any thread.
    static kit::Result<kit::Bytes> encoded(const std::shared_ptr<const kit::PhotoAsset>&);
    static kit::Error encodingError();
};
