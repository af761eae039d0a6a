/*
 * Presets the multipart upload for a profile photo. setImage() encodes at once and leaves empty
 * file data when that fails; requestResult() takes empty data as the sign of it and fails locally.
 */
#include "service/requests/ReqUploadImage.h"

#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/PhotoField.h"

ReqUploadImage::ReqUploadImage()
{
    setParamName("profile_photo");
    setFileName("profile_photo.jpg");
    setMimeType("image/jpeg");
}

void ReqUploadImage::setImage(const std::shared_ptr<const kit::Image>& image)
{
    auto data = PhotoField::encoded(image);
    setFileData(data ? std::move(*data) : kit::Bytes {});
}

std::shared_ptr<kit::HttpOperation> ReqUploadImage::requestResult(ResultHandler success, FailureHandler failure)
{
    // Also the case when setImage() was never called.
    if (fileData().empty())
        return failLocally(PhotoField::encodingError(), std::move(failure), CancellationReport::ToFailureHandler);
    return ReqUploadFile::requestResult(std::move(success), std::move(failure));
}

void ReqUploadImage::didSucceedWithModel(const std::shared_ptr<ResProfilePhoto>& model)
{
    const auto photo = model ? model->photo() : std::nullopt;
    // An answer without a photo address leaves the session's photo as it is.
    if (photo)
        NetworkManager::manager().updateSession([&photo](ResUserSession& session) { session.setPhoto(photo); });
}
