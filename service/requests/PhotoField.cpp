/*
 * Turns a picture in memory or a photo asset into upload bytes. Both routes end in UploadEncoding,
 * and each way of failing gives the one error from encodingError(), so callers have a single case
 * to handle.
 */
#include "service/requests/PhotoField.h"

#include "kit/base/Localization.h"
#include "kit/render/UploadEncoding.h"
#include "kit/services/PhotoAsset.h"
#include "service/RequestionErrors.h"

#include <algorithm>
#include <cmath>

kit::Result<kit::Bytes> PhotoField::encoded(const std::shared_ptr<const kit::Image>& image)
{
    // A null image takes the same path as one the encoder refuses.
    auto data = image ? kit::UploadEncoding::encode(*image) : std::nullopt;
    if (!data)
        return encodingError();
    return std::move(*data);
}

kit::Result<kit::Bytes> PhotoField::encoded(const std::shared_ptr<const kit::PhotoAsset>& photo)
{
    if (!photo)
        return encodingError();
    auto size = photo->size();
    if (!size)
        return encodingError();
    // Decoded as small as it can be while it still covers the size sent.
    const auto sent = kit::UploadEncoding::uploadSize(*size);
    // Asks for the shorter side, rounded up: a sent size of 1280 by 720.4 gives 721, where the
    // cast alone would give 720 and fall short.
    auto picture = photo->thumbnail(static_cast<int>(std::ceil(std::min(sent.width, sent.height))));
    // Tests the result and then the picture pointer inside it, because the encoding below
    // dereferences both.
    if (!picture || !*picture)
        return encodingError();
    // Passes the photo's own size along, since the reduced picture no longer tells it.
    auto data = kit::UploadEncoding::encode(**picture, *size);
    if (!data)
        return encodingError();
    return std::move(*data);
}

kit::Error PhotoField::encodingError()
{
    return errorWithDomain(RequestionErrorDomain, static_cast<long>(RequestionError::PhotoEncoding), kit::localizedString("photo_encode_failed"));
}
