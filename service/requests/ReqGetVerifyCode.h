#pragma once

#include "service/BaseGetRequestion.h"

// Asks the server to send a sign-up verify code by SMS to a mobile number. The result is the answer
// dictionary.
class ReqGetVerifyCode : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "user/signup"; }
    std::string apiVersion() const override { return "v2/"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& mobile() const { return m_mobile; }
    void setMobile(std::optional<std::string> mobile) { m_mobile = std::move(mobile); }

private:
    std::optional<std::string> m_mobile;
};
