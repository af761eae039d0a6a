/*
 * Extends the named entity with a continent id kept outside the packed texts, so this getter
 * returns a reference into the object, not a copy.
 */
#pragma once

#include "service/models/ResBaseInfo.h"

// A country of the data centre.
class ResCountry : public ResponseModel<ResCountry, ResBaseInfo> {
public:
    const std::optional<std::string>& continentId() const { return m_continentId; }
    void setContinentId(std::optional<std::string> continentId) { m_continentId = std::move(continentId); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_continentId;
};
