#pragma once

#include "service/BaseGetRequestion.h"

// Binds a mobile number to the logged-in account: the number alone asks for a verify code; with the
// code and the password it binds. The result is the answer dictionary.
class ReqBandMobile : public BaseGetRequestion {
public:
    // Fails with PasswordCipher, sending nothing, when a set password cannot be encrypted.
    std::shared_ptr<kit::HttpOperation> request(SuccessHandler, FailureHandler) override;
    std::optional<std::string> method() const override { return "user/bind_mobile"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& mobile() const { return m_mobile; }
    void setMobile(std::optional<std::string> mobile) { m_mobile = std::move(mobile); }
    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

private:
    std::optional<std::string> m_mobile;
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
