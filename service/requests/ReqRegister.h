#pragma once

#include "service/requests/PasswordRequestion.h"
#include "service/requests/ReqGetVerifyCode.h"
#include "service/requests/SessionRequestion.h"

// Registers an account with a verify code, or, with the guest UUID set, turns that guest account
// into the registered one. The result is the new session, current before the handlers run; a
// registration of the guest account also forgets the guest UUID by then, so that the next renewal
// of the session is not a guest login.
class ReqRegister : public PasswordRequestion<SessionRequestion<ReqGetVerifyCode>> {
public:
    ParamDictionary parameters() const override;

    const std::optional<std::string>& verifyCode() const { return m_verifyCode; }
    void setVerifyCode(std::optional<std::string> code) { m_verifyCode = std::move(code); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }
    const std::optional<std::string>& username() const { return m_username; }
    void setUsername(std::optional<std::string> username) { m_username = std::move(username); }
    // The guest account to register; none for a new account.
    const std::optional<std::string>& uuid() const { return m_uuid; }
    void setUuid(std::optional<std::string> uuid) { m_uuid = std::move(uuid); }

protected:
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_password }; }
    void didSucceedWithModel(const std::shared_ptr<ResUserSession>&) override;

private:
    std::optional<std::string> m_verifyCode;
    std::optional<std::string> m_password;
    std::optional<std::string> m_username;
    std::optional<std::string> m_uuid;
};
