#pragma once

#include "kit/base/Result.h"
#include "service/BasePostRequestion.h"
#include "service/ServiceNotifications.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class DispatchQueue;
class PhotoAsset;
}

// Posts a news post with its photos. The photos travel in the form body: "photo_cnt" and one field
// "photo_1", "photo_2", ... per image, in list order, holding the Base64 text of its upload
// encoding, made from where the photo comes from at the size it is sent (PhotoField). The result is
// the answer dictionary. A post that went out has the feeds reload
// ("NotificationRefreshNewsAdd", posted on the main thread before the handlers run), whether or not
// the screen that sent it is still there.
class ReqSubmitNews : public BasePostRequestion {
public:
    // How many photos are encoded at once off the main thread: each is decoded only at the size it
    // is sent, two at a time, so a post of six large photos never holds more than two of them.
    static constexpr unsigned PhotoEncodingThreads = 2;

    std::optional<std::string> method() const override { return "dongtai/post"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    // The text of the post.
    const std::optional<std::string>& detail() const { return m_detail; }
    void setDetail(std::optional<std::string> detail) { m_detail = std::move(detail); }
    // The photos, each where it comes from (a file of the library, read only when it is encoded,
    // or a picture); at most six, as the posting screen allows. Setting them drops encodings made
    // before.
    const std::vector<std::shared_ptr<const kit::PhotoAsset>>& images() const { return m_images; }
    void setImages(std::vector<std::shared_ptr<const kit::PhotoAsset>> images);

    // Encodes the photos off the main thread (on photoQueue(), several at once) and runs `ready` on
    // the main thread once every one is done; the request is held until then. A call made after
    // that sends these encodings in list order instead of encoding on the main thread. Main thread.
    void encodePhotosInBackground(std::function<void()> ready);
    // The queue the photos are encoded on (PhotoEncodingThreads wide).
    static kit::DispatchQueue& photoQueue();

protected:
    // Encodes the photos (on the main thread, once per call) unless encodePhotosInBackground has;
    // fails with PhotoEncoding, sending nothing, when one cannot be encoded.
    std::shared_ptr<kit::HttpOperation> requestResult(ResultHandler, FailureHandler) override;
    // The feeds' reload.
    void didSucceed() override { postNotice(NotificationRefreshNewsAdd); }

private:
    // The Base64 text of a photo's upload encoding, or the PhotoEncoding error. Any thread.
    static kit::Result<std::string> encodedPhoto(const std::shared_ptr<const kit::PhotoAsset>&);

    std::optional<std::string> m_title;
    std::optional<std::string> m_detail;
    std::vector<std::shared_ptr<const kit::PhotoAsset>> m_images;
    // The encodings made off the main thread, in list order.
    std::optional<std::vector<kit::Result<std::string>>> m_encoded;
    // The Base64 texts of the images, made by requestResult() for the parameters of its call.
    std::vector<std::string> m_photos;
};
