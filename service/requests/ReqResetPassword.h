#pragma once

#include "service/requests/PasswordRequestion.h"
#include "service/requests/ReqResetPasswordGetVerifyCode.h"

// Sets a new password with the reset verify code. The result is the answer dictionary.
class ReqResetPassword : public PasswordRequestion<ReqResetPasswordGetVerifyCode> {
public:
    ParamDictionary parameters() const override;

    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

protected:
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_password }; }

private:
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
