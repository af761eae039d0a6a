#pragma once

#include "service/BaseGetRequestion.h"

// Hides a news post from the user. The result is the answer dictionary.
class ReqNewsBlock : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/block"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }

private:
    std::optional<std::string> m_newsId;
};
