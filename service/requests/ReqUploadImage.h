#pragma once

#include "service/requests/ReqUploadFile.h"

namespace kit {
class Image;
}

// Uploads the user's profile photo ("profile_photo", "profile_photo.jpg", "image/jpeg"). The
// result is the answer dictionary, whose "photo" is the address of the new photo.
class ReqUploadImage : public ReqUploadFile {
public:
    ReqUploadImage();

    std::optional<std::string> method() const override { return "user/profile_photo"; }
    // Fails with PhotoEncoding, sending nothing, without a photo that could be encoded.
    std::shared_ptr<kit::HttpOperation> upload(SuccessHandler, FailureHandler) override;

    // Keeps only the photo's upload encoding as the file data (none when it cannot be encoded).
    void setImage(const std::shared_ptr<const kit::Image>&);
};
