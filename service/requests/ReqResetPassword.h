#pragma once

#include "service/requests/ReqResetPasswordGetVerifyCode.h"

// Sets a new password with the reset verify code. The result is the answer dictionary.
class ReqResetPassword : public ReqResetPasswordGetVerifyCode {
public:
    // Fails with PasswordCipher, sending nothing, when the password cannot be encrypted.
    std::shared_ptr<kit::HttpOperation> request(SuccessHandler, FailureHandler) override;
    ParamDictionary parameters() const override;

    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

private:
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
