#pragma once

#include "service/BaseGetRequestion.h"
#include "service/requests/PasswordRequestion.h"

// Binds an e-mail address to the logged-in account: the address alone asks for a verify code; with
// the code and the password it binds. The result is the answer dictionary.
class ReqBandEmail : public PasswordRequestion<BaseGetRequestion> {
public:
    std::optional<std::string> method() const override { return "user/change_email"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& email() const { return m_email; }
    void setEmail(std::optional<std::string> email) { m_email = std::move(email); }
    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

protected:
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_password }; }

private:
    std::optional<std::string> m_email;
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
