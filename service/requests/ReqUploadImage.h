#pragma once

#include "service/models/ResProfilePhoto.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqUploadFile.h"

namespace kit {
class Image;
}

// Uploads the user's profile photo ("profile_photo", "profile_photo.jpg", "image/jpeg"). The
// answer's "photo" is the address of the new photo, which the typed upload() hands its success
// handler; the outcome comes as an upload's does (no renewal, no alerts). A new photo goes into the
// session, which is stored, on the main thread before the handlers run, whether or not the screen
// that sent it is still there.
class ReqUploadImage : public ModelRequestion<ReqUploadFile, ResProfilePhoto> {
public:
    ReqUploadImage();

    std::optional<std::string> method() const override { return "user/profile_photo"; }

    // Keeps only the photo's upload encoding as the file data (none when it cannot be encoded).
    void setImage(const std::shared_ptr<const kit::Image>&);

    // The upload with the answer's model; the acknowledging form stays.
    using ReqUploadFile::upload;
    std::shared_ptr<kit::HttpOperation> upload(ModelHandler success, FailureHandler failure)
    {
        return request(std::move(success), std::move(failure));
    }

protected:
    // Fails with PhotoEncoding, sending nothing, without a photo that could be encoded.
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;
    void didSucceedWithModel(const std::shared_ptr<ResProfilePhoto>&) override;
};
