#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <memory>

namespace kit {
class Image;
}

// The form in which the server receives a photo: the upload encoding of the image helpers. A photo
// that cannot be encoded (none, or a picture of no size) stops its call before anything is sent.
class PhotoField {
public:
    // The JPEG bytes, or the PhotoEncoding error.
    static kit::Result<kit::Bytes> encoded(const std::shared_ptr<const kit::Image>&);
    static kit::Error encodingError();
};
