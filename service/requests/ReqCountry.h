#pragma once

#include "service/models/ResCountryData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The countries of the data centre, of one continent when it is set.
class ReqCountry : public ModelRequestion<ReqPageData, ResCountryData> {
public:
    std::optional<std::string> method() const override { return "country"; }
    ParamDictionary parameters() const override;

    // Id of the continent.
    const std::optional<std::string>& continent() const { return m_continent; }
    void setContinent(std::optional<std::string> continent) { m_continent = std::move(continent); }

private:
    std::optional<std::string> m_continent;
};
