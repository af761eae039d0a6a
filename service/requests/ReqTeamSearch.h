/*
 * Asks for teams by keyword: the keyword joins the parameters of ReqPageData when the call is
 * built, so it has to be set before, and the answer is read as a ResTeamsData.
 */
#pragma once

#include "service/models/ResTeamsData.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The teams whose names match the search words.
class ReqTeamSearch : public ModelRequestion<ReqPageData, ResTeamsData> {
public:
    std::optional<std::string> method() const override { return "team/search"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& keyword() const { return m_keyword; }
    void setKeyword(std::optional<std::string> keyword) { m_keyword = std::move(keyword); }

private:
    std::optional<std::string> m_keyword;
};
