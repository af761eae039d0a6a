#include "service/requests/ReqSubmitNews.h"

#include "kit/base/Base64.h"
#include "service/requests/PhotoField.h"

std::shared_ptr<kit::HttpOperation> ReqSubmitNews::requestResult(ResultHandler success, FailureHandler failure)
{
    std::vector<std::string> photos;
    photos.reserve(m_images.size());
    for (auto& image : m_images) {
        auto data = PhotoField::encoded(image);
        if (!data)
            return failLocally(data.error(), std::move(failure), CancellationReport::None);
        photos.push_back(kit::base64Encode(*data));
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
    for (size_t i = 0; i < m_photos.size(); ++i)
        parameters.setObject(m_photos[i], "photo_" + std::to_string(i + 1));
    return parameters;
}
