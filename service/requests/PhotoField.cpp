#include "service/requests/PhotoField.h"

#include "kit/base/Localization.h"
#include "kit/render/UploadEncoding.h"
#include "service/RequestionErrors.h"

kit::Result<kit::Bytes> PhotoField::encoded(const std::shared_ptr<const kit::Image>& image)
{
    auto data = image ? kit::UploadEncoding::encode(*image) : std::nullopt;
    if (!data)
        return encodingError();
    return std::move(*data);
}

kit::Error PhotoField::encodingError()
{
    return errorWithDomain(RequestionErrorDomain, static_cast<long>(RequestionError::PhotoEncoding), kit::localizedString("photo_encode_failed"));
}
