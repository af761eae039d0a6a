#include "standin/core/Accounts.h"

#include "standin/Server.h"
#include "standin/StateReader.h"
#include "standin/core/AvatarPainter.h"
#include "standin/core/PasswordCipher.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace standin::core {

namespace {

const char* kAvatarPath = "/images/avatar/";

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
    return Answer::failure(401, "Please sign in again", 401);
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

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
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::optional<std::string> userNameProblem(std::string_view name)
{
    if (name.empty() || std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }))
        return "Please enter a user name";
    if (characters(name) < 2 || characters(name) > 20)
        return "A user name has 2 to 20 characters";
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return "A user name cannot hold control characters";
    return std::nullopt;
}

std::optional<std::string> passwordProblem(std::string_view password)
{
    if (characters(password) < 6 || characters(password) > 32)
        return "A password has 6 to 32 characters";
    return std::nullopt;
}

// Days since 1970 in the service's time zone (UTC+8), for the daily check-in.
std::int64_t serviceDay(double now)
{
    return static_cast<std::int64_t>(std::floor((now + 28800) / 86400));
}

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
    auto bindThis = [this](auto member) { return [this, member](const Call& call) { return (this->*member)(call); }; };
    table.add("v1", "user/login", bindThis(&Accounts::login), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/login_by_uuid", bindThis(&Accounts::loginByUuid), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/revoke_token", bindThis(&Accounts::revokeToken), Access::Changes, SignIn::Unchecked);
    table.add(
        "v1", "user", [this](const Call& call) { return refresh(call); }, Access::Reads, SignIn::Required);
    table.add("v2", "user/signup", bindThis(&Accounts::signup), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/reset_password", bindThis(&Accounts::resetPassword), Access::Changes, SignIn::Unchecked);
    table.add("v1", "user/change_password", bindThis(&Accounts::changePassword), Access::Changes, SignIn::Required);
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
    table.add("v1", "user/profile_photo", bindThis(&Accounts::profilePhoto), Access::Changes, SignIn::Required);
    // The device's badge and last-visit marks: the stand-in sends no pushes, so nothing to clear.
    auto nothing = [](const Call&) { return Answer::ok(); };
    table.add("v1", "app/clear_badge", nothing, Access::Reads);
    table.add("v1", "app/clear_app_last_visit", nothing, Access::Reads);
    table.addResource(kAvatarPath, [this](const Call& call) { return avatar(call); });
}

nlohmann::json Accounts::sessionJson(std::int64_t userId, const nlohmann::json& access, double now) const
{
    const User* user = m_server.users().find(userId);
    if (!user)
        return nlohmann::json::object();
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
    if (access.is_object())
        session["access"] = access;
    for (const auto* name : { "matches", "community" }) {
        if (const Module* module = m_server.module(name))
            module->describeSignedInUser(userId, session);
    }
    return session;
}

std::optional<std::string> Accounts::password(const Call& call, std::string_view key, Answer& error) const
{
    auto field = call.param(key);
    if (!field || field->empty()) {
        error = badInput("Missing parameter \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    auto clear = PasswordCipher::decrypt(*field, m_server.options().config.cipherKey);
    if (!clear) {
        error = badInput("The parameter \"" + std::string(key) + "\" cannot be read");
        return std::nullopt;
    }
    return clear;
}

Answer Accounts::codeError(VerifyCodes::Check check) const
{
    if (check == VerifyCodes::Check::Expired)
        return refused("The verification code has expired, please ask for a new one");
    return refused("Wrong verification code");
}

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
        return badInput("Please enter your account");
    if (!nonce || !pass || pass->size() != 32)
        return badInput("Missing or malformed parameters \"nonce\" and \"pass\"");
    // The nonce is the moment of "request_time" rounded up to a whole second.
    if (auto requestTime = call.param("request_time")) {
        char* end = nullptr;
        double moment = std::strtod(requestTime->c_str(), &end);
        if (end == requestTime->c_str() || *end != '\0' || static_cast<long long>(std::ceil(moment)) != *nonce)
            return badInput("The parameter \"nonce\" does not match \"request_time\"");
    }
    Users& users = m_server.users();
    const User* user = users.findByName(*account);
    if (!user)
        user = users.findByMobile(*account);
    if (!user)
        user = users.findByEmail(*account);
    if (!user || user->guest)
        return missing("No account with this name, mobile number or e-mail address");
    auto expected = PasswordCipher::loginDigest(user->password, m_server.options().config.loginSalt, *nonce);
    if (user->password.empty() || expected != *pass)
        return refused("Wrong account or password");
    auto access = m_server.sessions().issue(user->id, call.now);
    return Answer::ok(sessionJson(user->id, Sessions::accessJson(access), call.now));
}

Answer Accounts::loginByUuid(const Call& call)
{
    auto uuid = call.param("uuid");
    if (!uuid || uuid->empty() || uuid->size() > 64)
        return badInput("Missing or malformed parameter \"uuid\"");
    Users& users = m_server.users();
    const User* user = users.findByUuid(*uuid);
    if (!user) {
        // A UUID whose guest account became a registered one logs in no more.
        for (const User* any : users.all()) {
            if (any->uuid == *uuid)
                return Answer::failure(404, "NOT_FOUND_THIS_UUID");
        }
        User guest;
        guest.guest = true;
        guest.uuid = *uuid;
        guest.photoPath = std::string(kAvatarPath) + "default.jpg";
        guest.coins = 100;
        guest.createdAt = call.now;
        User& added = users.add(std::move(guest));
        added.userName = "guest_" + std::to_string(10000 + added.id);
        added.email = added.userName + m_server.options().config.placeholderMailDomain;
        user = &added;
    }
    auto access = m_server.sessions().issue(user->id, call.now);
    return Answer::ok(sessionJson(user->id, Sessions::accessJson(access), call.now));
}

Answer Accounts::revokeToken(const Call& call)
{
    auto secret = call.param("secret");
    if (!secret || secret->empty())
        return signInAgain();
    std::int64_t userId = 0;
    auto access = m_server.sessions().renew(*secret, call.now, &userId);
    if (!access || !m_server.users().find(userId))
        return signInAgain();
    return Answer::ok({ { "access", Sessions::accessJson(*access) } });
}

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
        return badInput("Please enter a valid mobile number");
    Users& users = m_server.users();
    if (users.findByMobile(*mobile))
        return taken("This mobile number is already registered");
    auto code = call.param("code");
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
    std::string name = call.param("username").value_or("");
    bool generated = name.empty();
    if (!generated) {
        if (auto problem = userNameProblem(name))
            return badInput(*problem);
        if (users.findByName(name))
            return taken("This user name is taken");
    }
    // The code is checked last, so a form error does not use it up.
    if (auto check = m_codes.take("signup", *mobile, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);

    User* account = nullptr;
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
        fresh.coins = 100;
        fresh.createdAt = call.now;
        account = &users.add(std::move(fresh));
    }
    account->mobile = *mobile;
    account->password = *clear;
    account->nameGenerated = generated;
    account->userName = generated ? "kx" + std::to_string(100000 + account->id) : name;
    account->email = account->userName + m_server.options().config.placeholderMailDomain;
    if (account->photoPath.empty())
        account->photoPath = std::string(kAvatarPath) + "default.jpg";
    m_server.sessions().endAll(account->id);
    auto access = m_server.sessions().issue(account->id, call.now);
    return Answer::ok(sessionJson(account->id, Sessions::accessJson(access), call.now));
}

Answer Accounts::resetPassword(const Call& call)
{
    auto mobile = call.param("mobile");
    if (!mobile || !isMobile(*mobile))
        return badInput("Please enter a valid mobile number");
    const User* user = m_server.users().findByMobile(*mobile);
    if (!user)
        return missing("No account has this mobile number");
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
    if (auto check = m_codes.take("reset", *mobile, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);
    std::int64_t id = user->id;
    m_server.users().find(id)->password = *clear;
    // Whoever held the old password is signed out.
    m_server.sessions().endAll(id);
    return Answer::ok();
}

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
    if (user->password.empty() || user->password != *oldPassword)
        return refused("The current password is wrong");
    if (auto problem = passwordProblem(*newPassword))
        return badInput(*problem);
    user->password = *newPassword;
    return Answer::ok();
}

Answer Accounts::bind(const Call& call, bool mobile)
{
    const char* key = mobile ? "mobile" : "email";
    const char* purpose = mobile ? "bind_mobile" : "bind_email";
    auto address = call.param(key);
    if (!address || (mobile ? !isMobile(*address) : !isEmail(*address)))
        return badInput(mobile ? "Please enter a valid mobile number" : "Please enter a valid e-mail address");
    Users& users = m_server.users();
    const User* holder = mobile ? users.findByMobile(*address) : users.findByEmail(*address);
    if (holder && holder->id != *call.userId)
        return taken(mobile ? "This mobile number belongs to another account"
                            : "This e-mail address belongs to another account");
    auto code = call.param("code");
    if (!code && !call.has("password")) {
        sendCode(purpose, *address, call.now);
        return Answer::ok();
    }
    if (!code)
        return badInput("Missing parameter \"code\"");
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
        return refused("The password is wrong");
    }
    if (auto check = m_codes.take(purpose, *address, *code, call.now); check != VerifyCodes::Check::Valid)
        return codeError(check);
    user->password = *clear;
    if (mobile)
        user->mobile = *address;
    else
        user->email = *address;
    return Answer::ok();
}

Answer Accounts::logout(const Call& call)
{
    // Only this device's token ends (expired or not); the user's other devices stay signed in.
    if (auto token = call.param("token"))
        m_server.sessions().endToken(*token);
    return Answer::ok();
}

Answer Accounts::settings(const Call& call)
{
    auto flag = call.param("push_on_fav");
    if (!flag || (*flag != "0" && *flag != "1"))
        return badInput("Missing or malformed parameter \"push_on_fav\"");
    User* user = m_server.users().find(*call.userId);
    user->pushOnFollowed = *flag == "1";
    return Answer::ok({ { "settings", { { "push_on_fav", user->pushOnFollowed } } } });
}

Answer Accounts::checkIn(const Call& call)
{
    User* user = m_server.users().find(*call.userId);
    std::int64_t today = serviceDay(call.now);
    bool now = user->checkInDay != today;
    if (now) {
        user->checkInDay = today;
        m_server.users().changeCoins(user->id, CheckInCoins);
    }
    return Answer::ok({ { "qiandao", now ? 1 : 0 }, { "coin", user->coins } });
}

Answer Accounts::feedback(const Call& call)
{
    auto content = call.param("content");
    if (!content || content->empty())
        return badInput("Please write your feedback");
    if (content->size() > 5000)
        return badInput("Feedback is at most 5000 bytes");
    m_server.say("feedback" + (call.userId ? " from user " + std::to_string(*call.userId) : std::string()) + ": "
        + *content);
    return Answer::ok();
}

Answer Accounts::changeUserName(const Call& call)
{
    auto name = call.param("username");
    if (!name)
        return badInput("Missing parameter \"username\"");
    if (auto problem = userNameProblem(*name))
        return badInput(*problem);
    Users& users = m_server.users();
    const User* holder = users.findByName(*name);
    if (holder && holder->id != *call.userId)
        return taken("This user name is taken");
    User* user = users.find(*call.userId);
    user->userName = *name;
    user->nameGenerated = false;
    return Answer::ok({ { "username", user->userName } });
}

Answer Accounts::profilePhoto(const Call& call)
{
    const UploadedFile* file = call.file("profile_photo");
    if (!file || file->content.empty())
        return badInput("Missing file \"profile_photo\"");
    if (file->content.size() > 8 * 1024 * 1024)
        return badInput("The photo is larger than 8 MB");
    std::string type = imageType(file->content);
    if (type.empty())
        return badInput("The photo is neither JPEG nor PNG");
    std::string name = "u" + std::to_string(*call.userId) + "-" + std::to_string(m_nextPhoto++)
        + (type == "image/png" ? ".png" : ".jpg");
    m_photos[name] = file->content;
    User* user = m_server.users().find(*call.userId);
    user->photoPath = kAvatarPath + name;
    return Answer::ok({ { "photo", m_server.context().url(user->photoPath) } });
}

Answer Accounts::avatar(const Call& call) const
{
    const std::string& name = call.path;
    if (auto photo = m_photos.find(name); photo != m_photos.end())
        return Answer::raw(imageType(photo->second), photo->second);
    if (name == "default.jpg")
        return Answer::raw("image/png", AvatarPainter::png(0, ""));
    // "<id>.png": the drawn avatar of a sample user. An id too long for a user id is no user's.
    std::int64_t id = 0;
    auto digits = name.size() > 4 && name.ends_with(".png") ? std::string_view(name).substr(0, name.size() - 4) : std::string_view();
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (!digits.empty() && allDigits(digits) && error == std::errc() && end == digits.data() + digits.size()) {
        const User* user = m_server.users().find(id);
        if (user) {
            std::lock_guard lock(m_avatarMutex);
            auto& cached = m_avatars[id];
            if (!cached)
                cached = std::make_shared<const std::string>(AvatarPainter::png(id, user->userName));
            return Answer::raw("image/png", cached);
        }
    }
    return Answer::failure(404, "No such picture", 404);
}

nlohmann::json Accounts::toJson() const
{
    nlohmann::json photos = nlohmann::json::object();
    for (const auto& [name, bytes] : m_photos)
        photos[name] = PasswordCipher::base64Encode(bytes);
    return { { "photos", photos }, { "next_photo", m_nextPhoto } };
}

void Accounts::fromJson(const nlohmann::json& json)
{
    StateReader state(json);
    std::map<std::string, std::string> photos;
    if (auto list = state.find("photos")) {
        for (const auto& [name, text] : list->entries()) {
            auto bytes = PasswordCipher::base64Decode(text.text());
            if (!bytes)
                text.fail("must be Base64 text");
            photos[name] = std::move(*bytes);
        }
    }
    std::int64_t nextPhoto = std::max<std::int64_t>(m_nextPhoto, state.integer("next_photo", 1));
    for (auto& [name, bytes] : photos)
        m_photos[name] = std::move(bytes);
    m_nextPhoto = nextPhoto;
}

} // namespace standin::core
