#pragma once

#include "service/requests/AccountBindingRequestion.h"

// Binds an e-mail address to the logged-in account: the address alone asks for a verify code; with
// the code and the password it binds, which renews the session (AccountBindingRequestion). The result is the answer dictionary.
class ReqBandEmail : public AccountBindingRequestion {
public:
    std::optional<std::string> method() const override { return "user/change_email"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& email() const { return m_email; }
    void setEmail(std::optional<std::string> email) { m_email = std::move(email); }

private:
    std::optional<std::string> m_email;
};
