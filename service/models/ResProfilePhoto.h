#pragma once

#include "service/models/BaseResponse.h"

// The answer of a profile photo upload: "photo", the address of the new photo.
class ResProfilePhoto : public ResponseModel<ResProfilePhoto> {
public:
    const std::optional<std::string>& photo() const { return m_photo; }
    void setPhoto(std::optional<std::string> photo) { m_photo = std::move(photo); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_photo;
};
