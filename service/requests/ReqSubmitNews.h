#pragma once

#include "service/BasePostRequestion.h"

#include <memory>
#include <vector>

namespace kit {
class Image;
}

// Posts a news post with its photos. The photos travel in the form body: "photo_cnt" and one field
// "photo_1", "photo_2", ... per image, in list order, holding the Base64 text of its upload
// encoding. The result is the answer dictionary.
class ReqSubmitNews : public BasePostRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/post"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    // The text of the post.
    const std::optional<std::string>& detail() const { return m_detail; }
    void setDetail(std::optional<std::string> detail) { m_detail = std::move(detail); }
    // At most six, as the posting screen allows.
    const std::vector<std::shared_ptr<const kit::Image>>& images() const { return m_images; }
    void setImages(std::vector<std::shared_ptr<const kit::Image>> images) { m_images = std::move(images); }

protected:
    // Encodes the photos (on the main thread, once per call); fails with PhotoEncoding, sending
    // nothing, when one cannot be encoded.
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;

private:
    std::optional<std::string> m_title;
    std::optional<std::string> m_detail;
    std::vector<std::shared_ptr<const kit::Image>> m_images;
    // The Base64 texts of the images, made by requestResult() for the parameters of its call.
    std::vector<std::string> m_photos;
};
