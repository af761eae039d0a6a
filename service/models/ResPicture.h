/*
 * Carries the two texts of a photo from the answer to the callers, each of which may be absent.
 */
#pragma once

#include "service/models/BaseResponse.h"

// One photo of a news post: the full-size picture and its thumbnail.
class ResPicture : public ResponseModel<ResPicture> {
public:
    // Refers to the text inside this record, so copy it if it must outlive the record or a call of
    // the setter.
    const std::optional<std::string>& original() const { return m_original; }
    void setOriginal(std::optional<std::string> original) { m_original = std::move(original); }
    const std::optional<std::string>& thumbnail() const { return m_thumbnail; }
    void setThumbnail(std::optional<std::string> thumbnail) { m_thumbnail = std::move(thumbnail); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_original;
    std::optional<std::string> m_thumbnail;
};
