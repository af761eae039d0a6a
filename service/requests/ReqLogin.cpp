#include "service/requests/ReqLogin.h"

#include "kit/base/Clock.h"
#include "service/ServiceSettings.h"
#include "service/StringDigests.h"

#include <cmath>

std::string ReqLogin::passDigest(const std::string& password, int64_t nonce)
{
    auto salted = sha1(password + ServiceSettings::current().loginSalt);
    return md5(md5(salted) + std::to_string(nonce));
}

ParamDictionary ReqLogin::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_account, "user");
    // The moment rounded up to a whole second; "request_time" carries it unrounded.
    auto nonce = static_cast<int64_t>(std::ceil(kit::Clock::current().now()));
    parameters.setObject(nonce, "nonce");
    parameters.setObject(passDigest(m_password.value_or(""), nonce), "pass");
    return parameters;
}
