#pragma once

#include "service/BaseGetRequestion.h"
#include "service/requests/SessionRequestion.h"

// Logs a user in. The password never leaves the app: the call carries a digest of it, salted and
// bound to the current second ("nonce"). The result is the new session, current before the
// handlers run.
class ReqLogin : public SessionRequestion<BaseGetRequestion> {
public:
    std::optional<std::string> method() const override { return "user/login"; }
    ParamDictionary parameters() const override;

    // What the user typed as the account name.
    const std::optional<std::string>& account() const { return m_account; }
    void setAccount(std::optional<std::string> account) { m_account = std::move(account); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }

    // The digest sent as "pass" for a password at the whole second `nonce`.
    static std::string passDigest(const std::string& password, int64_t nonce);

private:
    std::optional<std::string> m_account;
    std::optional<std::string> m_password;
};
