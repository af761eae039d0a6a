#pragma once

#include "service/BaseGetRequestion.h"

// Renames the logged-in user (the forced rename of a generated user name). The result is the answer
// dictionary.
class ReqChangeUserName : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/change_username"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& userName() const { return m_userName; }
    void setUserName(std::optional<std::string> userName) { m_userName = std::move(userName); }

private:
    std::optional<std::string> m_userName;
};
