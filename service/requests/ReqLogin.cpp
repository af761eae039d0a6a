/*
 * Builds the login call, whose password digest is computed from the very nonce sent beside it, so
 * both name the same second.
 */
#include "service/requests/ReqLogin.h"

#include "kit/base/Clock.h"
#include "service/ServiceSettings.h"
#include "service/StringDigests.h"

#include <cmath>

// SHA-1 over password and salt, MD5 of that, then MD5 again with the nonce's decimal digits
// appended.
std::string ReqLogin::passDigest(const std::string& password, int64_t nonce)
{
    auto salted = sha1(password + ServiceSettings::current().loginSalt);
    return md5(md5(salted) + std::to_string(nonce));
}

ParamDictionary ReqLogin::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_account, "user");
    // The moment of "request_time", rounded up to a whole second: one reading of the clock for both.
    auto requestTime = parameters.objectForKey("request_time");
    auto* moment = requestTime ? std::get_if<double>(&*requestTime) : nullptr;
    // A request_time of 100.2 gives 101; one that is missing or not a double falls back to the
    // clock.
    auto nonce = static_cast<int64_t>(std::ceil(moment ? *moment : kit::Clock::current().now()));
    parameters.setObject(nonce, "nonce");
    parameters.setObject(passDigest(m_password.value_or(""), nonce), "pass");
    return parameters;
}
