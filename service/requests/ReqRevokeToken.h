#pragma once

#include "service/BaseGetRequestion.h"

// Renews the access token with the session's renewal secret. Before the handlers run, the current
// session takes the new token, expiry and secret and is stored; an answer without a new token is
// unreadable (error 11) and changes nothing. It is made with its one renewal already used, so a 401
// to it ends the session instead of renewing again.
class ReqRevokeToken : public BaseGetRequestion {
public:
    ReqRevokeToken() { setRelogin(true); }

    std::optional<std::string> method() const override { return "user/revoke_token"; }
    ParamDictionary parameters() const override;

protected:
    // Decoding queue: reads the new access data, which didSucceed() gives the session.
    kit::Result<std::any> resultForAnswer(kit::JsonDocument&& answer) override;
    void didSucceed() override;

private:
    // The access data of the answer: written while decoding, read on the main thread after.
    struct Access {
        std::optional<std::string> token;
        std::optional<std::string> secret;
        std::optional<double> expires;
    };
    Access m_access;
};
