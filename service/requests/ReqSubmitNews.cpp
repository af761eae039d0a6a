/*
 * Sends a news post whose photos become numbered form fields of Base64 text.
 * encodePhotosInBackground() can prepare the texts first: it copies the image list, spreads the
 * work over photoQueue() and stores the results in m_encoded on the main thread. requestResult()
 * takes those, or encodes on the spot, and fills m_photos before it hands over to the base class,
 * because parameters() reads the photos from there.
 */
#include "service/requests/ReqSubmitNews.h"

#include "kit/base/Base64.h"
#include "kit/base/DispatchQueue.h"
#include "service/requests/PhotoField.h"

#include <atomic>

namespace {

// What the encoding tasks of one request share: each fills its own slot, and the last to finish
// has the finish (which holds the request) run on the main thread, where it is also released, so
// the request never is on a background thread.
struct PhotoEncodings {
    std::vector<std::optional<kit::Result<std::string>>> slots;
    // Tasks still to finish; the one that takes it from 1 to 0 schedules the finish.
    std::atomic<size_t> remaining { 0 };
    std::function<void(std::vector<std::optional<kit::Result<std::string>>>&)> finish;
};

}

void ReqSubmitNews::setImages(std::vector<std::shared_ptr<const kit::PhotoAsset>> images)
{
    m_images = std::move(images);
    m_encoded.reset();
}

kit::DispatchQueue& ReqSubmitNews::photoQueue()
{
    // The pointer is never deleted, so no static destructor takes the queue away at program exit.
    static auto* queue = new std::shared_ptr<kit::DispatchQueue>(kit::DispatchQueue::create("kaxolin.photo-encoding", kit::DispatchQueue::Kind::Concurrent, PhotoEncodingThreads));
    return **queue;
}

kit::Result<std::string> ReqSubmitNews::encodedPhoto(const std::shared_ptr<const kit::PhotoAsset>& photo)
{
    auto data = PhotoField::encoded(photo);
    if (!data)
        return data.error();
    return kit::base64Encode(*data);
}

void ReqSubmitNews::encodePhotosInBackground(std::function<void()> ready)
{
    auto self = std::static_pointer_cast<ReqSubmitNews>(shared_from_this());
    auto images = m_images;
    auto shared = std::make_shared<PhotoEncodings>();
    // Sized before any task starts: the tasks write to different elements at the same time, so the
    // vector must not be resized after this.
    shared->slots.resize(images.size());
    shared->remaining = images.size();
    shared->finish = [self, ready = std::move(ready)](std::vector<std::optional<kit::Result<std::string>>>& slots) {
        std::vector<kit::Result<std::string>> encoded;
        encoded.reserve(slots.size());
        // Each slot is filled by now. Errors are kept in their place too; requestResult() reports
        // them.
        for (auto& slot : slots)
            encoded.push_back(std::move(*slot));
        self->m_encoded = std::move(encoded);
        if (ready)
            ready();
    };
    // On the main thread: the finish (and with it the request) leaves the shared slots there.
    auto finishOnMain = [shared] {
        auto finish = std::move(shared->finish);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        shared->finish = nullptr;
        finish(shared->slots);
    };
    // Without photos no task would ever count down to zero, so the finish is scheduled directly.
    if (images.empty()) {
        kit::DispatchQueue::asyncMain(finishOnMain);
        return;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        photoQueue().async([shared, finishOnMain, image = images[i], i] {
            shared->slots[i] = encodedPhoto(image);
            // fetch_sub returns the value before the subtraction: with three photos the tasks get
            // 3, 2 and 1, and the one that gets 1 is the last. The acquire-release order makes the
            // slots written by the others visible to the finish.
            if (shared->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
                kit::DispatchQueue::asyncMain(finishOnMain);
        });
    }
}

std::shared_ptr<kit::HttpOperation> ReqSubmitNews::requestResult(ResultHandler success, FailureHandler failure)
{
    std::vector<kit::Result<std::string>> encoded;
    if (m_encoded) {
        // Copied, not moved, so that a repeated call finds the encodings again.
        encoded = *m_encoded;
    } else {
        encoded.reserve(m_images.size());
        for (auto& image : m_images)
            encoded.push_back(encodedPhoto(image));
    }
    std::vector<std::string> photos;
    photos.reserve(encoded.size());
    for (auto& photo : encoded) {
        // The first failure in list order ends the call, and m_photos keeps its former content.
        if (!photo)
            return failLocally(photo.error(), std::move(failure), CancellationReport::None);
        photos.push_back(std::move(*photo));
    }
    m_photos = std::move(photos);
    return BasePostRequestion::requestResult(std::move(success), std::move(failure));
}

ParamDictionary ReqSubmitNews::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_detail, "text");
    parameters.setObject(m_title, "title");
    parameters.setObject(m_photos.size(), "photo_cnt");
    // Field numbers start at 1: two photos give a count of 2, then "photo_1" and "photo_2".
    for (size_t i = 0; i < m_photos.size(); ++i)
        parameters.setObject(m_photos[i], "photo_" + std::to_string(i + 1));
    return parameters;
}
