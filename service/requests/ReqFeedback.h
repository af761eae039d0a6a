#pragma once

#include "service/BasePostRequestion.h"

// Sends the user's feedback text. The result is the answer dictionary.
class ReqFeedback : public BasePostRequestion {
public:
    std::optional<std::string> method() const override { return "user/feedback"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& content() const { return m_content; }
    void setContent(std::optional<std::string> content) { m_content = std::move(content); }

private:
    std::optional<std::string> m_content;
};
