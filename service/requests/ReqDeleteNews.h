#pragma once

#include "service/BaseGetRequestion.h"

// Deletes one of the user's news posts. The result is the answer dictionary.
class ReqDeleteNews : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/delete"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }

private:
    std::optional<std::string> m_newsId;
};
