#pragma once

#include "service/requests/AccountBindingRequestion.h"

// Binds a mobile number to the logged-in account: the number alone asks for a verify code; with the
// code and the password it binds, which renews the session (AccountBindingRequestion). The result is the answer dictionary.
class ReqBandMobile : public AccountBindingRequestion {
public:
    std::optional<std::string> method() const override { return "user/bind_mobile"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& mobile() const { return m_mobile; }
    void setMobile(std::optional<std::string> mobile) { m_mobile = std::move(mobile); }

private:
    std::optional<std::string> m_mobile;
};
