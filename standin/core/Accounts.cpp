/*
 * Answers the account requests: handlers check their parameters, return a failure at the first
 * wrong one, and only after that change the user in memory and write its row. Sign-ins and signup
 * end the same way, with a session from Sessions and the user's own JSON from sessionJson().
 * Signup, password reset and binding take two calls of one operation: the first, without "code",
 * issues a code through m_codes, and the second uses it up. The profile photo also goes in two
 * stages, kept as a file first and recorded on the user afterwards. Feedback is held in
 * m_feedbacks and mirrored to a table when there is storage.
 */
#include "standin/core/Accounts.h"

#include "standin/Server.h"
#include "standin/StateReader.h"
#include "standin/core/AvatarPainter.h"
#include "standin/core/PasswordCipher.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace standin::core {

namespace {

// Both the route that avatar() serves and the start of the photoPath kept in user rows, so
// changing it would leave stored paths pointing at the old route.
const char* kAvatarPath = "/images/avatar/";
// Uploaded photos are below "u/" of the avatars' path, by the name of their file.
const char* kUploadedPrefix = "u/";
// The longest feedback text: the app's 2000 UTF-16 units, at most three bytes each.
constexpr std::size_t MaximumFeedbackBytes = 6000;

// Failures of the account operations, in the service's envelope (HTTP status 200).
Answer badInput(std::string message)
{
    return Answer::failure(400, std::move(message));
}
Answer refused(std::string message)
{
    return Answer::failure(403, std::move(message));
}
Answer missing(std::string message)
{
    return Answer::failure(404, std::move(message));
}
Answer taken(std::string message)
{
    return Answer::failure(409, std::move(message));
}

// A session that cannot be renewed: the app ends it.
Answer signInAgain()
{
    // Passes the code as a third argument too, as avatar() does for a missing picture; the helpers
    // above leave that argument out.
    return Answer::failure(401, "请重新登录", 401);
}

// Empty text needs its own test because all_of is true for an empty range. The bytes are taken as
// unsigned char since isdigit is undefined for the negative values that UTF-8 bytes can have as
// plain char.
bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Digits only, so a number written with "+", spaces or dashes is refused.
bool isMobile(std::string_view text)
{
    return text.size() >= 5 && text.size() <= 15 && allDigits(text);
}

bool isEmail(std::string_view text)
{
    auto at = text.find('@');
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    auto dot = text.rfind('.');
    return dot != std::string_view::npos && dot > at + 1 && dot + 1 < text.size()
        && std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The number of characters of UTF-8 text.
std::size_t characters(std::string_view text)
{
    // Counts the bytes that start a character by passing over continuation bytes (binary
    // 10xxxxxx): "用户ab" is 8 bytes long but counts as 4.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Returns the message to show the user, or nothing when the name is acceptable. Whether the name
// is already taken is left to the callers.
std::optional<std::string> userNameProblem(std::string_view name)
{
    if (name.empty() || std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }))
        return "请输入用户名";
    // The limits are in characters, so 20 Chinese characters pass although they take 60 bytes.
    if (characters(name) < 2 || characters(name) > 20)
        return "用户名为2到20个字符";
    // Testing single bytes is enough here: the bytes of a multi-byte UTF-8 character are all 0x80
    // or above, so none is mistaken for a control character.
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return "用户名不能包含控制字符";
    return std::nullopt;
}

// Expects the decrypted text, not the parameter as it was sent.
std::optional<std::string> passwordProblem(std::string_view password)
{
    if (characters(password) < 6 || characters(password) > 32)
        return "密码为6到32个字符";
    return std::nullopt;
}

// Days since 1970 in the service's time zone (UTC+8), for the daily check-in.
std::int64_t serviceDay(double now)
{
    // The day changes at 16:00 UTC, which is midnight in UTC+8: a time of 57599 gives day 0, and
    // 57600 gives (57600 + 28800) / 86400 = 1.
    return static_cast<std::int64_t>(std::floor((now + 28800) / 86400));
}

// Judges by the leading bytes alone, not by a file name or a declared type. An empty result means
// neither format.
std::string imageType(std::string_view bytes)
{
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return "image/jpeg";
    if (bytes.size() > 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return "image/png";
    return {};
}

} // namespace

Accounts::Accounts(Server& server)
    : m_server(server)
{
    m_codes.setFixedCode(server.options().fixedVerifyCode);
}

void Accounts::registerOperations(OperationTable& table)
{
    // Turns a member function into a callable for the table. The callables hold this object's
    // address, so it must stay in place for as long as the table is used.
    auto bindThis = [this](auto member) { return [this, member](const Call& call) { return (this->*member)(call); }; };
    // The sign-in mode is part of each handler's contract: those registered as Required
    // dereference call.userId without testing it, while feedback(), registered as Optional, tests
    // it first. The Unchecked ones identify the account by their own parameters.
    table.add("v1", "user/login", bindThis(&Accounts::login), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/login_by_uuid", bindThis(&Accounts::loginByUuid), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/revoke_token", bindThis(&Accounts::revokeToken), Access::Changes, SignIn::Unchecked);
    table.add(
        "v1", "user", [this](const Call& call) { return refresh(call); }, Access::Reads, SignIn::Required);
    table.add("v2", "user/signup", bindThis(&Accounts::signup), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/reset_password", bindThis(&Accounts::resetPassword), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/change_password", bindThis(&Accounts::changePassword), Access::Changes, SignIn::Required);
    // Binding a mobile number and changing the e-mail address share one handler; the flag selects
    // the parameter, the purpose of the code and the field that is changed.
    table.add(
        "v1", "user/bind_mobile", [this](const Call& call) { return bind(call, true); }, Access::Changes,
        SignIn::Required);
    table.add(
        "v1", "user/change_email", [this](const Call& call) { return bind(call, false); }, Access::Changes,
        SignIn::Required);
    table.add("v1", "user/logout", bindThis(&Accounts::logout), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/settings", bindThis(&Accounts::settings), Access::Changes, SignIn::Required);
    table.add("v1", "user/qiandao", bindThis(&Accounts::checkIn), Access::Changes, SignIn::Required);
    table.add("v1", "user/feedback", bindThis(&Accounts::feedback), Access::Changes, SignIn::Optional);
    table.add("v1", "user/change_username", bindThis(&Accounts::changeUserName), Access::Changes, SignIn::Required);
    // The last argument is the preparation: it fills call.keptPictures, which profilePhoto()
    // requires to hold one picture.
    table.add("v1", "user/profile_photo", bindThis(&Accounts::profilePhoto), Access::Changes, SignIn::Required,
        [this](Call& call) { return keepProfilePhoto(call); });
    // The device's badge and last-visit marks: the stand-in sends no pushes, so nothing to clear.
    auto nothing = [](const Call&) { return Answer::ok(); };
    table.add("v1", "app/clear_badge", nothing, Access::Reads);
    table.add("v1", "app/clear_app_last_visit", nothing, Access::Reads);
    table.addResource(kAvatarPath, [this](const Call& call) { return avatar(call); });
}

// An unknown user id gives an empty object rather than an error.
nlohmann::json Accounts::sessionJson(std::int64_t userId, const nlohmann::json& access, double now) const
{
    const User* user = m_server.users().find(userId);
    if (!user)
        return nlohmann::json::object();
    // The check-in flag compares the stored day with today's, so it turns false at midnight UTC+8
    // without anything being reset.
    nlohmann::json session = {
        { "user_id", std::to_string(user->id) },
        { "username", user->userName },
        { "email", user->email },
        { "mobile", user->mobile },
        { "coin", user->coins },
        { "photo", m_server.context().url(user->photoPath) },
        { "is_qiandao_done", user->checkInDay == serviceDay(now) },
        { "has_unread_notification", 0 },
        { "has_unread_comment", 0 },
        { "settings", { { "push_on_fav", user->pushOnFollowed } } },
        { "username_not_verified", user->nameGenerated },
    };
    // Callers with no live session pass null, and the key is then left out instead of being sent
    // empty.
    if (access.is_object())
        session["access"] = access;
    // A module that is not present is passed over. The others add their keys to the same object,
    // after the account's own keys are in place.
    for (const auto* name : { "matches", "community" }) {
        if (const Module* module = m_server.module(name))
            module->describeSignedInUser(userId, session);
    }
    return session;
}

// On failure returns nothing and sets the error, which callers hand back as their answer; on
// success the error is left untouched. A missing and an empty parameter are treated alike, while
// text that cannot be decrypted gets a message of its own.
std::optional<std::string> Accounts::password(const Call& call, std::string_view key, Answer& error) const
{
    auto field = call.param(key);
    if (!field || field->empty()) {
        error = badInput("缺少参数\"" + std::string(key) + "\"");
        return std::nullopt;
    }
    auto clear = PasswordCipher::decrypt(*field, m_server.options().config.cipherKey);
    if (!clear) {
        error = badInput("参数\"" + std::string(key) + "\"无法读取");
        return std::nullopt;
    }
    return clear;
}

Answer Accounts::codeError(VerifyCodes::Check check) const
{
    // Meant for results other than Valid: whatever is not Expired is reported as a wrong code.
    if (check == VerifyCodes::Check::Expired)
        return refused("验证码已过期，请重新获取");
    return refused("验证码错误");
}

// Writes the ledger entry only; the caller sets the coins on the user itself. It needs the id, so
// it comes after the user is added, and it is called for new accounts but not when a guest
// registers, which keeps the gift to one entry per account.
void Accounts::recordWelcome(std::int64_t userId, double now)
{
    // The new account's coins are a gift in its coin ledger.
    if (Module* community = m_server.context().module("community"))
        community->recordCoinChange(userId, "get_free_coin", WelcomeCoins, now);
}

// The code is handed out through the server's say(), with its purpose and address. The same
// purpose and address must be given again when the code is taken.
std::string Accounts::sendCode(std::string_view purpose, std::string_view address, double now)
{
    std::string code = m_codes.issue(purpose, address, now);
    m_server.say("verification code for " + std::string(purpose) + " of " + std::string(address) + ": " + code);
    return code;
}

Answer Accounts::login(const Call& call)
{
    auto account = call.param("user");
    auto nonce = call.intParam("nonce");
    auto pass = call.param("pass");
    if (!account || account->empty())
        return badInput("请输入账号");
    // "pass" is a digest of 32 characters, not the password itself.
    if (!nonce || !pass || pass->size() != 32)
        return badInput("参数\"nonce\"和\"pass\"缺失或格式错误");
    // The nonce is the moment of "request_time" rounded up to a whole second.
    if (auto requestTime = call.param("request_time")) {
        // When "request_time" is sent, the whole text must be a number, hence the test that
        // parsing stopped at its end. "1700000000.25" rounds up to 1700000001, which must equal
        // the nonce.
        char* end = nullptr;
        double moment = std::strtod(requestTime->c_str(), &end);
        if (end == requestTime->c_str() || *end != '\0' || static_cast<long long>(std::ceil(moment)) != *nonce)
            return badInput("参数\"nonce\"与\"request_time\"不符");
    }
    // Tried as a user name, then as a mobile number, then as an e-mail address. The first match
    // decides: if its password does not fit, the other kinds are not tried.
    Users& users = m_server.users();
    const User* user = users.findByName(*account);
    if (!user)
        user = users.findByMobile(*account);
    if (!user)
        user = users.findByEmail(*account);
    // A guest is answered like an unknown account, since guests sign in by UUID.
    if (!user || user->guest)
        return missing("没有使用此用户名、手机号或邮箱的账号");
    // The digest depends on the request's nonce, so it is worked out anew from the stored password
    // each time. An account with an empty password is refused whatever digest was sent.
    auto expected = PasswordCipher::loginDigest(user->password, m_server.options().config.loginSalt, *nonce);
    if (user->password.empty() || expected != *pass)
        return refused("账号或密码错误");
    auto access = m_server.sessions().issue(user->id, call.now);
    return Answer::ok(sessionJson(user->id, Sessions::accessJson(access), call.now));
}

// Signs a guest in, creating the account the first time a UUID is seen.
Answer Accounts::loginByUuid(const Call& call)
{
    auto uuid = call.param("uuid");
    if (!uuid || uuid->empty() || uuid->size() > 64)
        return badInput("缺失或格式错误的参数\"uuid\"");
    Users& users = m_server.users();
    const User* user = users.findByUuid(*uuid);
    if (!user) {
        // A UUID whose guest account became a registered one logs in no more.
        for (const User* any : users.all()) {
            // This scan works because signup() clears the guest flag but leaves the UUID in the
            // row. Without it, the old UUID would be given a second, new guest account.
            if (any->uuid == *uuid)
                return Answer::failure(404, "NOT_FOUND_THIS_UUID");
        }
        User guest;
        guest.guest = true;
        guest.uuid = *uuid;
        guest.photoPath = std::string(kAvatarPath) + "default.jpg";
        guest.coins = WelcomeCoins;
        guest.createdAt = call.now;
        User& added = users.add(std::move(guest));
        // The name and address are built from the id, which exists only once the user is added: id
        // 7 becomes "guest_10007". They are set after the add, so the row has to be written again.
        added.userName = "guest_" + std::to_string(10000 + added.id);
        added.email = added.userName + m_server.options().config.placeholderMailDomain;
        users.write(added.id);
        recordWelcome(added.id, call.now);
        user = &added;
    }
    auto access = m_server.sessions().issue(user->id, call.now);
    return Answer::ok(sessionJson(user->id, Sessions::accessJson(access), call.now));
}

// Exchanges the secret of a session for new access data. It asks for no sign-in, so it can be
// called when the token itself no longer serves.
Answer Accounts::revokeToken(const Call& call)
{
    auto secret = call.param("secret");
    if (!secret || secret->empty())
        return signInAgain();
    std::int64_t userId = 0;
    // The renewal also reports whose session it was, and that user must still exist. Either
    // failure gets the same answer, telling the app to sign in again.
    auto access = m_server.sessions().renew(*secret, call.now, &userId);
    if (!access || !m_server.users().find(userId))
        return signInAgain();
    return Answer::ok({ { "access", Sessions::accessJson(*access) } });
}

// Reports the user's current state without issuing a session: "access" describes the session of
// the token that was sent, and is left out if none is found.
Answer Accounts::refresh(const Call& call) const
{
    nlohmann::json access;
    if (auto token = call.param("token")) {
        if (auto current = m_server.sessions().find(*token))
            access = Sessions::accessJson(*current);
    }
    return Answer::ok(sessionJson(*call.userId, access, call.now));
}

Answer Accounts::signup(const Call& call)
{
    auto mobile = call.param("mobile");
    if (!mobile || !isMobile(*mobile))
        return badInput("请输入正确的手机号");
    Users& users = m_server.users();
    // Runs in both calls, because the number may have been registered between the sending of the
    // code and its use.
    if (users.findByMobile(*mobile))
        return taken("该手机号已注册");
    auto code = call.param("code");
    // The first call ends here, before the password and user name are looked at; they are needed
    // only together with the code.
    if (!code) {
        sendCode("signup", *mobile, call.now);
        return Answer::ok();
    }
    Answer error;
    auto clear = password(call, "password", error);
    if (!clear)
        return error;
    if (auto problem = passwordProblem(*clear))
        return badInput(*problem);
    // A missing and an empty user name both ask for a generated one, which is not an error.
    std::string name = call.param("username").value_or("");
    bool generated = name.empty();
    if (!generated) {
        if (auto problem = userNameProblem(name))
            return badInput(*problem);
        if (users.findByName(name))
            return taken("该用户名已被使用");
    }
    // The code is checked last, so a form error does not use it up.
    if (auto check = m_codes.take("signup", *mobile, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);

    User* account = nullptr;
    // A UUID that belongs to no guest is not refused; signup then goes on with a new account. The
    // second lookup, by id, gives the user in a form that can be changed.
    if (auto uuid = call.param("uuid"); uuid && !uuid->empty()) {
        if (const User* guest = users.findByUuid(*uuid))
            account = users.find(guest->id);
    }
    if (account) {
        // The guest account becomes the registered one: same id, coins and history.
        account->guest = false;
    } else {
        User fresh;
        fresh.photoPath = std::string(kAvatarPath) + "default.jpg";
        fresh.coins = WelcomeCoins;
        fresh.createdAt = call.now;
        account = &users.add(std::move(fresh));
        recordWelcome(account->id, call.now);
    }
    account->mobile = *mobile;
    account->password = *clear;
    account->nameGenerated = generated;
    // A generated name comes from the id, so it can be made only now that the account exists: id
    // 42 gives "kx100042".
    account->userName = generated ? "kx" + std::to_string(100000 + account->id) : name;
    // Replaces any earlier address, such as a guest's, with one built from the final user name.
    account->email = account->userName + m_server.options().config.placeholderMailDomain;
    if (account->photoPath.empty())
        account->photoPath = std::string(kAvatarPath) + "default.jpg";
    users.write(account->id);
    // Ends the sessions a guest had before it registered. This must come before the new session is
    // issued, or that one would be ended too.
    m_server.sessions().endAll(account->id);
    auto access = m_server.sessions().issue(account->id, call.now);
    return Answer::ok(sessionJson(account->id, Sessions::accessJson(access), call.now));
}

Answer Accounts::resetPassword(const Call& call)
{
    auto mobile = call.param("mobile");
    if (!mobile || !isMobile(*mobile))
        return badInput("请输入正确的手机号");
    // Checked before a code is sent, so a number without an account gets no code.
    const User* user = m_server.users().findByMobile(*mobile);
    if (!user)
        return missing("没有绑定此手机号的账号");
    auto code = call.param("code");
    if (!code) {
        sendCode("reset", *mobile, call.now);
        return Answer::ok();
    }
    Answer error;
    auto clear = password(call, "password", error);
    if (!clear)
        return error;
    if (auto problem = passwordProblem(*clear))
        return badInput(*problem);
    // Taken after the password has passed its checks, so a rejected password leaves the code
    // usable.
    if (auto check = m_codes.take("reset", *mobile, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);
    std::int64_t id = user->id;
    // The lookups by number and UUID are used as read-only here, so the user is fetched again by
    // id to be changed.
    m_server.users().find(id)->password = *clear;
    m_server.users().write(id);
    // Whoever held the old password is signed out.
    m_server.sessions().endAll(id);
    // No session is issued: the user has to log in with the new password.
    return Answer::ok();
}

// Needs the old password instead of a code. Sessions are left as they are, so the user's devices
// stay signed in, unlike after resetPassword().
Answer Accounts::changePassword(const Call& call)
{
    Answer error;
    auto oldPassword = password(call, "old_password", error);
    if (!oldPassword)
        return error;
    auto newPassword = password(call, "new_password", error);
    if (!newPassword)
        return error;
    User* user = m_server.users().find(*call.userId);
    // An account with no password yet is refused as well; bind() is where it can get its first
    // one.
    if (user->password.empty() || user->password != *oldPassword)
        return refused("当前密码错误");
    if (auto problem = passwordProblem(*newPassword))
        return badInput(*problem);
    user->password = *newPassword;
    m_server.users().write(user->id);
    return Answer::ok();
}

Answer Accounts::bind(const Call& call, bool mobile)
{
    const char* key = mobile ? "mobile" : "email";
    const char* purpose = mobile ? "bind_mobile" : "bind_email";
    auto address = call.param(key);
    if (!address || (mobile ? !isMobile(*address) : !isEmail(*address)))
        return badInput(mobile ? "请输入正确的手机号" : "请输入正确的邮箱地址");
    Users& users = m_server.users();
    const User* holder = mobile ? users.findByMobile(*address) : users.findByEmail(*address);
    // An address the user already holds is not a conflict and can be confirmed again.
    if (holder && holder->id != *call.userId)
        return taken(mobile ? "该手机号已绑定其他账号"
                            : "该邮箱已绑定其他账号");
    auto code = call.param("code");
    // With neither code nor password this is the first call and sends a code. A password without a
    // code is an error, and a code without a password is refused by password() below.
    if (!code && !call.has("password")) {
        sendCode(purpose, *address, call.now);
        return Answer::ok();
    }
    if (!code)
        return badInput("缺少参数\"code\"");
    Answer error;
    auto clear = password(call, "password", error);
    if (!clear)
        return error;
    User* user = users.find(*call.userId);
    // An account without a password (a guest's) gets this one; any other must give its own.
    if (user->password.empty()) {
        if (auto problem = passwordProblem(*clear))
            return badInput(*problem);
    } else if (user->password != *clear) {
        return refused("密码错误");
    }
    // Last of the checks, so a wrong password does not cost the user the code.
    if (auto check = m_codes.take(purpose, *address, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);
    // Sets the first password of an account that had none; for any other it stores the value it
    // already has.
    user->password = *clear;
    if (mobile)
        user->mobile = *address;
    else
        user->email = *address;
    users.write(user->id);
    return Answer::ok();
}

Answer Accounts::logout(const Call& call)
{
    // Only this device's token ends (expired or not); the user's other devices stay signed in.
    if (auto token = call.param("token"))
        m_server.sessions().endToken(*token);
    // A missing token is answered with success as well.
    return Answer::ok();
}

// Accepts exactly "0" or "1". The answer repeats the stored value in the same nested shape as
// sessionJson() uses.
Answer Accounts::settings(const Call& call)
{
    auto flag = call.param("push_on_fav");
    if (!flag || (*flag != "0" && *flag != "1"))
        return badInput("缺失或格式错误的参数\"push_on_fav\"");
    User* user = m_server.users().find(*call.userId);
    user->pushOnFollowed = *flag == "1";
    m_server.users().write(user->id);
    return Answer::ok({ { "settings", { { "push_on_fav", user->pushOnFollowed } } } });
}

// Pays once per service day. A user with 100 coins gets "qiandao" 1 and "coin" 110; another call
// on the same day gives 0 and leaves the coins alone.
Answer Accounts::checkIn(const Call& call)
{
    User* user = m_server.users().find(*call.userId);
    std::int64_t today = serviceDay(call.now);
    bool now = user->checkInDay != today;
    if (now) {
        // The day is set and written before the coins are paid, as it is what marks today's reward
        // as given.
        user->checkInDay = today;
        m_server.users().write(user->id);
        m_server.users().changeCoins(user->id, CheckInCoins);
        // The reward in the coin ledger, in the same change as the coins.
        if (Module* community = m_server.context().module("community"))
            community->recordCoinChange(user->id, "qiandao", CheckInCoins, call.now);
    }
    return Answer::ok({ { "qiandao", now ? 1 : 0 }, { "coin", user->coins } });
}

// The length limit counts bytes, so 2000 Chinese characters (6000 bytes) just pass, and so would
// 6000 ASCII letters.
Answer Accounts::feedback(const Call& call)
{
    auto content = call.param("content");
    if (!content || content->empty())
        return badInput("请填写反馈内容");
    // The app takes at most 2000 UTF-16 units: up to three bytes each in UTF-8.
    if (content->size() > MaximumFeedbackBytes)
        return badInput("反馈内容最多2000字");
    // Kept in memory as well as in the table, so that writeAll() can write the whole list out.
    m_feedbacks.push_back({ call.userId ? std::optional<std::int64_t>(*call.userId) : std::nullopt, call.now, *content });
    writeFeedback(m_feedbacks.back());
    m_server.say("feedback" + (call.userId ? " from user " + std::to_string(*call.userId) : std::string()) + ": "
        + *content);
    return Answer::ok();
}

Answer Accounts::changeUserName(const Call& call)
{
    auto name = call.param("username");
    if (!name)
        return badInput("缺少参数\"username\"");
    if (auto problem = userNameProblem(*name))
        return badInput(*problem);
    Users& users = m_server.users();
    const User* holder = users.findByName(*name);
    // Finding the user's own account is no conflict, so sending the current name again succeeds.
    if (holder && holder->id != *call.userId)
        return taken("该用户名已被使用");
    User* user = users.find(*call.userId);
    user->userName = *name;
    // A name chosen by the user ends the "username_not_verified" mark in sessionJson(), even if it
    // equals the generated one.
    user->nameGenerated = false;
    users.write(user->id);
    return Answer::ok({ { "username", user->userName } });
}

// The user's remaining room is read when the work is set up, the rest runs later. The work refers
// to the call itself, which must therefore live until it has finished.
Answer Accounts::keepProfilePhoto(Call& call) const
{
    // Checked and written with no lock held; what the user may still upload is taken now.
    return Answer::finishedLater([this, &call, room = m_server.context().uploads().room(*call.userId)] {
        const UploadedFile* file = call.file("profile_photo");
        if (!file || file->content.empty())
            return badInput("缺少文件\"profile_photo\"");
        // Exactly 8 MB (8388608 bytes) is still accepted.
        if (file->content.size() > 8 * 1024 * 1024)
            return badInput("照片不能大于8 MB");
        // The kind found in the bytes decides the file's ending, and avatar() later derives the
        // content type from that ending.
        std::string type = imageType(file->content);
        if (type.empty())
            return badInput("照片须为JPEG或PNG格式");
        // Passes a list of one picture, and keep() records it in call.keptPictures; a returned
        // text is the reason for refusal.
        if (auto refusal = m_server.context().uploads().keep({ { file->content, type == "image/png" ? "png" : "jpg" } }, room, call.keptPictures))
            return badInput(*refusal);
        return Answer::ok();
    });
}

Answer Accounts::profilePhoto(const Call& call)
{
    // The photo was kept as a file before the change: only the rows are written here.
    if (call.keptPictures.size() != 1)
        throw std::logic_error("the profile photo was not kept before its change");
    // Comes before the user is changed, so a refusal leaves the old photo in place.
    if (auto refusal = m_server.context().uploads().add(*call.userId, call.keptPictures))
        return badInput(*refusal);
    User* user = m_server.users().find(*call.userId);
    // Gives "/images/avatar/u/" and the file's name, the form that avatar() looks up among the
    // uploads.
    user->photoPath = std::string(kAvatarPath) + kUploadedPrefix + call.keptPictures.front().name;
    m_server.users().write(user->id);
    return Answer::ok({ { "photo", m_server.context().url(user->photoPath) } });
}

// Tries an uploaded photo, then the default picture, then a drawn one; a name that fits none of
// these gets 404.
Answer Accounts::avatar(const Call& call) const
{
    const std::string& name = call.path;
    // An upload that is not found falls through and ends as 404, because a name with "u/" in it is
    // neither "default.jpg" nor all digits.
    if (name.starts_with(kUploadedPrefix)) {
        // A photo's file's name tells its kind (the kind its bytes were found to be when kept).
        auto photo = std::string_view(name).substr(2);
        if (auto answer = m_server.context().uploads().answer(photo, photo.ends_with(".png") ? "image/png" : "image/jpeg"))
            return std::move(*answer);
    }
    // Drawn as PNG and sent as such in spite of the name's ending. The empty name makes the
    // painter show "?".
    if (name == "default.jpg")
        return Answer::raw("image/png", AvatarPainter::png(0, ""));
    // "<id>.png": the drawn avatar of a sample user. An id too long for a user id is no user's.
    std::int64_t id = 0;
    // "12.png" leaves "12"; ".png" alone leaves nothing and is turned away below.
    auto digits = name.size() > 4 && name.ends_with(".png") ? std::string_view(name).substr(0, name.size() - 4) : std::string_view();
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The digit test refuses "-5", which from_chars would accept. A number beyond 64 bits is
    // caught by the error value.
    if (!digits.empty() && allDigits(digits) && error == std::errc() && end == digits.data() + digits.size()) {
        const User* user = m_server.users().find(id);
        if (user) {
            // Held while drawing too, so simultaneous first requests for one user draw the picture
            // once.
            std::lock_guard lock(m_avatarMutex);
            // Indexing creates an empty pointer for a new id, which is the sign that the picture
            // must still be drawn.
            auto& cached = m_avatars[id];
            if (!cached)
                cached = std::make_shared<const std::string>(AvatarPainter::png(id, user->userName));
            return Answer::raw("image/png", cached);
        }
    }
    return Answer::failure(404, "图片不存在", 404);
}

// Does nothing without storage. Feedback from nobody signed in gets NULL as its user, which load()
// turns back into no user.
void Accounts::writeFeedback(const Feedback& feedback) const
{
    if (auto* storage = m_server.context().storage()) {
        storage->write("INSERT INTO feedback (user_id, add_time, content) VALUES (?, ?, ?)",
            { feedback.userId ? SqlValue(*feedback.userId) : SqlValue(nullptr), feedback.time, feedback.content });
    }
}

// Expects that the table does not exist yet, as a plain CREATE TABLE fails otherwise.
void Accounts::createTables() const
{
    if (auto* storage = m_server.context().storage())
        storage->write("CREATE TABLE feedback (id INTEGER PRIMARY KEY, user_id INTEGER, add_time REAL NOT NULL, content TEXT NOT NULL)");
}

// Inserts without deleting first, so the table must be empty or its rows would be doubled.
void Accounts::writeAll() const
{
    for (const auto& feedback : m_feedbacks)
        writeFeedback(feedback);
}

void Accounts::load(SqlConnection& connection)
{
    // Collected aside and moved in at the end, so a failure while reading leaves the current list
    // unchanged.
    std::vector<Feedback> feedbacks;
    auto rows = connection.prepare("SELECT user_id, add_time, content FROM feedback ORDER BY id");
    while (rows.step()) {
        Feedback feedback;
        if (!rows.isNull(0))
            feedback.userId = rows.integer(0);
        feedback.time = rows.number(1);
        feedback.content = rows.text(2);
        feedbacks.push_back(std::move(feedback));
    }
    m_feedbacks = std::move(feedbacks);
}

void Accounts::fromJson(const nlohmann::json& json)
{
    StateReader state(json);
    std::map<std::string, std::string> photos;
    if (auto list = state.find("photos")) {
        for (const auto& [name, text] : list->entries()) {
            auto bytes = PasswordCipher::base64Decode(text.text());
            // The next statement uses the decoded bytes, so this relies on fail() not returning.
            if (!bytes)
                text.fail("must be Base64 text");
            photos[name] = std::move(*bytes);
        }
    }
    state.integer("next_photo", 1);
    // State files written before feedback was kept have none.
    std::vector<Feedback> feedbacks;
    if (auto list = state.find("feedbacks")) {
        for (const auto& entry : list->elements()) {
            Feedback feedback;
            if (auto user = entry.find("user_id"))
                feedback.userId = user->integer();
            feedback.time = entry["time"].number();
            feedback.content = entry["content"].text();
            feedbacks.push_back(std::move(feedback));
        }
    }
    // The photos become files named by their content, their owners' rows name them so. A photo
    // was named "u<user id>-<n>.<kind>".
    Users& users = m_server.users();
    // For "u42-3.png" the parsing starts after the "u" and stops at the "-", giving owner 42. A
    // name of another form leaves the owner at 0.
    for (auto& [name, bytes] : photos) {
        std::int64_t owner = 0;
        if (name.size() > 1 && name[0] == 'u')
            std::from_chars(name.data() + 1, name.data() + name.size(), owner);
        std::string kept = m_server.context().uploads().put(owner, bytes, imageType(bytes) == "image/png" ? "png" : "jpg");
        // Changes the users that still have the old path, so they must be loaded before this
        // import. The new paths are set in memory only; no row is written here.
        for (const User* user : users.all()) {
            if (user->photoPath == kAvatarPath + name)
                users.find(user->id)->photoPath = std::string(kAvatarPath) + kUploadedPrefix + kept;
        }
    }
    m_feedbacks = std::move(feedbacks);
}

} // namespace standin::core
