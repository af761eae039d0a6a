#pragma once

#include "service/models/ResLeaguesData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The leagues of the data centre: the important ones, those of a country or a continent, or those
// whose names match a search. Only the first criterion set is sent, in that order.
class ReqLeagues : public ModelRequestion<ReqPageData, ResLeaguesData> {
public:
    std::optional<std::string> method() const override { return "league"; }
    ParamDictionary parameters() const override;

    bool important() const { return m_important; }
    void setImportant(bool important) { m_important = important; }
    // Id of the country.
    const std::optional<std::string>& country() const { return m_country; }
    void setCountry(std::optional<std::string> country) { m_country = std::move(country); }
    // Id of the continent.
    const std::optional<std::string>& continent() const { return m_continent; }
    void setContinent(std::optional<std::string> continent) { m_continent = std::move(continent); }
    const std::optional<std::string>& searchKeyword() const { return m_searchKeyword; }
    void setSearchKeyword(std::optional<std::string> keyword) { m_searchKeyword = std::move(keyword); }

private:
    bool m_important = false;
    std::optional<std::string> m_country;
    std::optional<std::string> m_continent;
    std::optional<std::string> m_searchKeyword;
};
