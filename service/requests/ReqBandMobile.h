#pragma once

#include "service/BaseGetRequestion.h"
#include "service/requests/PasswordRequestion.h"

// Binds a mobile number to the logged-in account: the number alone asks for a verify code; with the
// code and the password it binds. The result is the answer dictionary.
class ReqBandMobile : public PasswordRequestion<BaseGetRequestion> {
public:
    std::optional<std::string> method() const override { return "user/bind_mobile"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& mobile() const { return m_mobile; }
    void setMobile(std::optional<std::string> mobile) { m_mobile = std::move(mobile); }
    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

protected:
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_password }; }

private:
    std::optional<std::string> m_mobile;
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
