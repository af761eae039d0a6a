/*
 * Holds the old and the new password in clear text and lists both for PasswordRequestion, which
 * tries their encryption before the call goes out. If either one fails, the call ends locally with
 * an error; otherwise parameters() encrypts them for sending.
 */
#pragma once

#include "service/BaseGetRequestion.h"
#include "service/requests/PasswordRequestion.h"

// Changes the logged-in user's password; both passwords travel encrypted. The result is the answer
// dictionary.
class ReqChangePassword : public PasswordRequestion<BaseGetRequestion> {
public:
    ParamDictionary parameters() const override;
    std::optional<std::string> method() const override { return "user/change_password"; }

    const std::optional<std::string>& oldPassword() const { return m_oldPassword; }
    void setOldPassword(std::optional<std::string> password) { m_oldPassword = std::move(password); }
    // The new password.
    const std::optional<std::string>& nPassword() const { return m_nPassword; }
    void setNPassword(std::optional<std::string> password) { m_nPassword = std::move(password); }

protected:
    // Points into this object, so the list must not outlive it. A password field added to the
    // class belongs here too, or a failed encryption of it would not stop the call.
    std::vector<const std::optional<std::string>*> passwordFields() const override { return { &m_oldPassword, &m_nPassword }; }

private:
    std::optional<std::string> m_oldPassword;
    std::optional<std::string> m_nPassword;
};
