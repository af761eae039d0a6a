#pragma once

#include "service/requests/ReqUploadFile.h"

namespace kit {
class Image;
}

// Uploads the user's profile photo ("profile_photo", "profile_photo.jpg", "image/jpeg"). The
// answer's "photo" is the address of the new photo; a success acknowledges the upload.
class ReqUploadImage : public ReqUploadFile {
public:
    ReqUploadImage();

    std::optional<std::string> method() const override { return "user/profile_photo"; }

    // Keeps only the photo's upload encoding as the file data (none when it cannot be encoded).
    void setImage(const std::shared_ptr<const kit::Image>&);

protected:
    // Fails with PhotoEncoding, sending nothing, without a photo that could be encoded.
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;
};
