#pragma once

#include "service/requests/PasswordRequestion.h"

// An operation confirmed by a verify code and the account's password: binding a mobile number or
// an e-mail address, resetting the password. The operation adds its own keys, then
// addCodeAndPassword() puts "code" and the encrypted "password" after them.
template<typename Executor>
class CodePasswordRequestion : public PasswordRequestion<Executor> {
public:
    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

protected:
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_password }; }
    void addCodeAndPassword(ParamDictionary& parameters) const
    {
        parameters.setObject(m_verifyCode, "code");
        parameters.setObject(PasswordField::encrypted(m_password), "password");
    }

private:
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
};
