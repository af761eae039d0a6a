#include "tests/standin/coreStandinFixture.h"

#include "service/AES128.h"
#include "service/models/ResUserSession.h"
#include "standin/Sessions.h"
#include "standin/core/Accounts.h"
#include "standin/core/PasswordCipher.h"

#include <fstream>

#include <gtest/gtest.h>

namespace standintest {
namespace {

using standin::core::PasswordCipher;

// Client and server each have their own implementation, so both directions are compared: the
// server must read the client's text and must produce exactly the same text itself.
TEST(StandinPasswordCipher, ReadsWhatTheClientEncrypts)
{
    const std::string key = "1234567890123456";
    // The lengths matter to a block cipher: 5 bytes is a part block, "sixteen-chars-pw" is exactly
    // one 16-byte block, and the empty string has no bytes at all. The last two hold multi-byte
    // UTF-8, where bytes and characters differ in number.
    for (std::string password : { "abcde", "sixteen-chars-pw", "", "\xE7\x90\x83\xE8\xB5\x9B", "pässwörd 12" }) {
        auto sent = AES128::AES128Encrypt(password, key);
        ASSERT_TRUE(sent) << password;
        EXPECT_EQ(PasswordCipher::decrypt(*sent, key), password);
        // Equality holds only because the encryption is deterministic: the same password and key
        // give the same text each time. A random element on either side would break this line
        // while decryption still worked.
        EXPECT_EQ(PasswordCipher::encrypt(password, key), sent) << password;
    }
    auto sent = AES128::AES128Encrypt("abcdef", key).value();
    // A wrong key may make decryption fail or yield other bytes, and both are accepted. The check
    // is just that the password does not come back.
    EXPECT_NE(PasswordCipher::decrypt(sent, "6543210987654321"), std::optional<std::string>("abcdef"));
    EXPECT_FALSE(PasswordCipher::decrypt("not base64!", key));
    // This is valid base64, but it decodes to the three bytes "abc", so it gets past the decoding
    // and is refused for its length, unlike the case above.
    EXPECT_FALSE(PasswordCipher::decrypt("YWJj", key)); // not whole blocks
    EXPECT_FALSE(PasswordCipher::decrypt(sent, "short"));
}

// The user name and the email both work as the account, and each reply must fill the whole client
// session.
TEST_F(CoreStandinTest, LoginGivesASessionTheClientReads)
{
    const auto& user = sampleUser(3);
    for (const std::string& account : { user.userName, user.email }) {
        auto reply = login(account, user.password);
        ASSERT_TRUE(reply.ok()) << reply.body.dump();
        auto session = ResUserSession::initWithDictionary(reply.body);
        ASSERT_TRUE(session);
        EXPECT_EQ(session->userId(), "3");
        EXPECT_EQ(session->userName(), user.userName);
        EXPECT_EQ(session->coin(), user.coins);
        EXPECT_TRUE(session->token() && !session->token()->empty());
        EXPECT_TRUE(session->secret() && !session->secret()->empty());
        // The expiry is a point in time on the server's clock, not a number of seconds left, so it
        // is compared with the start time.
        EXPECT_GT(session->expires().seconds, Start);
        EXPECT_TRUE(session->photo() && session->photo()->find("/images/avatar/") != std::string::npos);
        EXPECT_FALSE(session->isGuest());
    }
}

// Each case spoils one part of a login that would otherwise succeed, so the status can be traced
// to that part.
TEST_F(CoreStandinTest, LoginRefusesBadInput)
{
    const auto& user = sampleUser(2);
    struct Case {
        const char* name;
        std::map<std::string, std::string> params;
        int status;
    };
    double now = m_server->clock().now();
    // The clock's value is cut to whole seconds here and in the digest alike. If the two were
    // rounded differently, the digest would not match its nonce and the cases would fail for the
    // wrong reason.
    std::string nonce = std::to_string(static_cast<long long>(now));
    std::string good = PasswordCipher::loginDigest(user.password, "AbCdEf", static_cast<long long>(now));
    const Case cases[] = {
        { "no account", { { "nonce", nonce }, { "pass", good } }, 400 },
        { "no digest", { { "user", user.userName }, { "nonce", nonce } }, 400 },
        { "nonce not a number", { { "user", user.userName }, { "nonce", "soon" }, { "pass", good } }, 400 },
        { "nonce not of request_time", { { "user", user.userName }, { "nonce", "12" }, { "pass", good } }, 400 },
        { "unknown account", { { "user", "nobody-here" }, { "nonce", nonce }, { "pass", good } }, 404 },
        { "wrong password",
            { { "user", user.userName },
                { "nonce", nonce },
                { "pass", PasswordCipher::loginDigest("wrong", "AbCdEf", static_cast<long long>(now)) } },
            403 },
    };
    for (const auto& c : cases) {
        auto params = c.params;
        // Every case gets the same request_time, equal to the good nonce. That is what makes the
        // nonce "12" a mismatch, although it is a proper number.
        params["request_time"] = nonce;
        auto reply = call("user/login", params);
        EXPECT_FALSE(reply.ok()) << c.name;
        EXPECT_EQ(reply.status(), c.status) << c.name << " " << reply.body.dump();
        EXPECT_FALSE(reply.error().empty()) << c.name;
    }
}

// Follows one token through its life: valid, expired, replaced, and at last unknown. The clock
// steps add up, so the blocks cannot be reordered.
TEST_F(CoreStandinTest, ExpiredTokensAnswer401UntilRenewedBySecret)
{
    const auto& user = sampleUser(4);
    auto session = login(user.userName, user.password).body;
    EXPECT_TRUE(callAs(session, "user").ok());
    // Renewed before it has expired (another call of the moment renewed it first): the token as it is.
    auto early = call("user/revoke_token", { { "secret", session["access"]["secret"] } });
    ASSERT_TRUE(early.ok()) << early.body.dump();
    EXPECT_EQ(early.body["access"], session["access"]);

    // 601 seconds takes the first token past its expiry but leaves its secret usable for renewal.
    m_server->clock().step(601);
    auto expired = callAs(session, "user");
    EXPECT_EQ(expired.httpStatus, 401);
    EXPECT_EQ(expired.status(), 401);

    // The token is sent along here, but the secret alone is enough, as the calls before and after
    // this one show.
    auto renewed = call("user/revoke_token", { { "token", session["access"]["token"] }, { "secret", session["access"]["secret"] } });
    ASSERT_TRUE(renewed.ok()) << renewed.body.dump();
    auto fresh = renewed.body["access"];
    EXPECT_NE(fresh["token"], session["access"]["token"]);
    EXPECT_GT(fresh["expires"].get<double>(), m_server->clock().now());

    // callAs expects the shape of a login reply, so the renewed pair is wrapped under "access"
    // again.
    auto refreshed = callAs({ { "access", fresh } }, "user");
    ASSERT_TRUE(refreshed.ok());
    EXPECT_EQ(ResUserSession::initWithDictionary(refreshed.body)->userName(), user.userName);
    // For a while the old token answers as expired and the used secret gives the same again (the
    // calls of a moment each renew with it); then the old token is unknown and the secret spent.
    EXPECT_EQ(callAs(session, "user").error(), "TOKEN_EXPIRED");
    auto together = call("user/revoke_token", { { "secret", session["access"]["secret"] } });
    ASSERT_TRUE(together.ok()) << together.body.dump();
    EXPECT_EQ(together.body["access"], fresh);
    // The clock now passes the grace period counted from the renewal. The fresh token must outlive
    // this step for the last check, so ReuseGrace has to stay shorter than a token's life.
    m_server->clock().step(standin::Sessions::ReuseGrace);
    EXPECT_EQ(callAs(session, "user").error(), "INVALID_TOKEN");
    auto again = call("user/revoke_token", { { "secret", session["access"]["secret"] } });
    EXPECT_EQ(again.status(), 401);
    EXPECT_TRUE(callAs({ { "access", fresh } }, "user").ok()) << "what it gave stays good";
}

// Logging in twice with one uuid gives the same guest. Registration with that uuid then turns this
// guest into the account, keeping the user id, instead of making a second user.
TEST_F(CoreStandinTest, GuestLoginMakesAGuestWhoseRegistrationEndsTheUuid)
{
    auto guest = call("user/login_by_uuid", { { "uuid", "5E0D6F60-9A5B-4C43-9B7E-000000000001" } });
    ASSERT_TRUE(guest.ok()) << guest.body.dump();
    auto session = ResUserSession::initWithDictionary(guest.body);
    EXPECT_TRUE(session->isGuest());
    EXPECT_TRUE(session->token());
    auto again = call("user/login_by_uuid", { { "uuid", "5E0D6F60-9A5B-4C43-9B7E-000000000001" } });
    EXPECT_EQ(again.body["user_id"], guest.body["user_id"]);

    // The call with just the mobile comes first: it opens the sign-up that the next call completes
    // with the code.
    EXPECT_TRUE(call("user/signup", { { "mobile", "13900001111" } }, "v2").ok());
    auto registered = call("user/signup",
        { { "mobile", "13900001111" },
            { "code", Code },
            { "password", encrypted("opensesame") },
            { "username", "Newcomer" },
            { "uuid", "5E0D6F60-9A5B-4C43-9B7E-000000000001" } },
        "v2");
    ASSERT_TRUE(registered.ok()) << registered.body.dump();
    auto account = ResUserSession::initWithDictionary(registered.body);
    EXPECT_EQ(account->userId(), session->userId());
    EXPECT_FALSE(account->isGuest());
    EXPECT_EQ(account->mobile(), "13900001111");

    // Once registered, the uuid no longer logs in, nor does it make a new guest. The user name and
    // the mobile take its place.
    auto gone = call("user/login_by_uuid", { { "uuid", "5E0D6F60-9A5B-4C43-9B7E-000000000001" } });
    EXPECT_EQ(gone.error(), "NOT_FOUND_THIS_UUID");
    EXPECT_TRUE(login("Newcomer", "opensesame").ok());
    EXPECT_TRUE(login("13900001111", "opensesame").ok());
}

TEST_F(CoreStandinTest, RegistrationChecksCodeNameAndPassword)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> params;
        int status;
    };
    std::string taken = sampleUser(1).userName;
    const Case cases[] = {
        { "bad mobile", { { "mobile", "12ab" } }, 400 },
        { "wrong code", { { "code", "000000" } }, 403 },
        { "name taken", { { "username", taken } }, 409 },
        { "short password", { { "password", encrypted("abc") } }, 400 },
        { "unreadable password", { { "password", "####" } }, 400 },
    };
    // One request for a code serves all the failing forms below and the good one after them.
    ASSERT_TRUE(call("user/signup", { { "mobile", "13900002222" } }, "v2").ok());
    for (const auto& c : cases) {
        std::map<std::string, std::string> params = {
            { "mobile", "13900002222" }, { "code", Code }, { "password", encrypted("opensesame") }, { "username", "Fresh" }
        };
        // The case's values overwrite a form that is otherwise good. For "wrong code", the code
        // becomes "000000" while mobile, password and name stay acceptable.
        for (const auto& [key, value] : c.params)
            params[key] = value;
        auto reply = call("user/signup", params, "v2");
        EXPECT_EQ(reply.status(), c.status) << c.name << " " << reply.body.dump();
    }
    // A failed form does not use up the code; an empty name gets one the service makes up.
    auto ok = call("user/signup",
        { { "mobile", "13900002222" }, { "code", Code }, { "password", encrypted("opensesame") }, { "username", "" } },
        "v2");
    ASSERT_TRUE(ok.ok()) << ok.body.dump();
    EXPECT_TRUE(ResUserSession::initWithDictionary(ok.body)->isNeedChangeUserName());
    // The mobile now belongs to an account, so the refusal comes at the first step, before any
    // code is entered.
    EXPECT_EQ(call("user/signup", { { "mobile", "13900002222" } }, "v2").status(), 409);
}

TEST_F(CoreStandinTest, PasswordResetChangeAndBinding)
{
    const auto& user = sampleUser(5);
    std::string name = user.userName;
    std::string mobile = user.mobile.empty() ? "13911112222" : user.mobile;
    auto session = login(name, user.password).body;
    // A sample user may or may not have a mobile. Without one it is bound first, because the reset
    // further down finds the account by its mobile.
    if (user.mobile.empty()) {
        ASSERT_TRUE(callAs(session, "user/bind_mobile", { { "mobile", mobile } }).ok());
        auto bound = callAs(session, "user/bind_mobile",
            { { "mobile", mobile }, { "code", Code }, { "password", encrypted(user.password) } });
        ASSERT_TRUE(bound.ok()) << bound.body.dump();
    }
    EXPECT_EQ(callAs(session, "user").body["mobile"], mobile);

    auto wrongOld = callAs(session, "user/change_password",
        { { "old_password", encrypted("not-it") }, { "new_password", encrypted("brandnew1") } });
    EXPECT_EQ(wrongOld.status(), 403);
    // The old password is copied before the change, so the login that must fail does use the old
    // one, whatever the user's record holds by then.
    std::string current = user.password;
    ASSERT_TRUE(callAs(session, "user/change_password",
        { { "old_password", encrypted(current) }, { "new_password", encrypted("brandnew1") } })
                    .ok());
    EXPECT_FALSE(login(name, current).ok());
    EXPECT_TRUE(login(name, "brandnew1").ok());

    ASSERT_TRUE(call("user/reset_password", { { "mobile", mobile } }).ok());
    ASSERT_TRUE(call("user/reset_password", { { "mobile", mobile }, { "code", Code }, { "password", encrypted("again-new") } })
                    .ok());
    EXPECT_TRUE(login(mobile, "again-new").ok());
    // A reset signs out whoever held the old password.
    EXPECT_EQ(callAs(session, "user").error(), "INVALID_TOKEN");

    auto fresh = login(name, "again-new").body;
    // A malformed address is refused at the first step, when no code or password has been given
    // yet.
    EXPECT_EQ(callAs(fresh, "user/change_email", { { "email", "not-an-address" } }).status(), 400);
    ASSERT_TRUE(callAs(fresh, "user/change_email", { { "email", "fan@example.org" } }).ok());
    ASSERT_TRUE(callAs(fresh, "user/change_email",
        { { "email", "fan@example.org" }, { "code", Code }, { "password", encrypted("again-new") } })
                    .ok());
    EXPECT_TRUE(login("fan@example.org", "again-new").ok());
}

TEST_F(CoreStandinTest, SettingsCheckInRenameAndLogout)
{
    const auto& user = sampleUser(6);
    // The balance is taken before the first check-in, as both replies below are measured against
    // it.
    std::int64_t coins = user.coins;
    auto session = login(user.userName, user.password).body;

    auto settings = callAs(session, "user/settings", { { "push_on_fav", "1" } });
    ASSERT_TRUE(settings.ok());
    EXPECT_TRUE(ResUserSession::initWithDictionary(callAs(session, "user").body)->isPushOnFaved());
    EXPECT_EQ(callAs(session, "user/settings", { { "push_on_fav", "yes" } }).status(), 400);

    auto first = callAs(session, "user/qiandao");
    EXPECT_EQ(first.body["qiandao"], 1);
    EXPECT_EQ(first.body["coin"], coins + standin::core::Accounts::CheckInCoins);
    // A second check-in on the same day is no error: it answers 0 for "qiandao" and leaves the
    // coins as they were.
    auto second = callAs(session, "user/qiandao");
    EXPECT_EQ(second.body["qiandao"], 0);
    EXPECT_EQ(second.body["coin"], coins + standin::core::Accounts::CheckInCoins);
    EXPECT_TRUE(ResUserSession::initWithDictionary(callAs(session, "user").body)->isQianDaoDone());
    // A full day makes the check-in available again. It also outlasts the first token, which is
    // why the user logs in anew.
    m_server->clock().step(86400);
    auto nextDay = login(user.userName, user.password).body;
    EXPECT_FALSE(ResUserSession::initWithDictionary(nextDay)->isQianDaoDone());

    EXPECT_EQ(callAs(nextDay, "user/change_username", { { "username", sampleUser(7).userName } }).status(), 409);
    ASSERT_TRUE(callAs(nextDay, "user/change_username", { { "username", "Renamed One" } }).ok());
    EXPECT_EQ(callAs(nextDay, "user").body["username"], "Renamed One");

    EXPECT_TRUE(callAs(nextDay, "user/logout", { { "device_id", "" } }).ok());
    EXPECT_EQ(callAs(nextDay, "user").error(), "INVALID_TOKEN");
}

TEST_F(CoreStandinTest, UnknownOperationsAndTokensGetTheErrorEnvelope)
{
    auto unknown = call("user/nothing");
    EXPECT_EQ(unknown.httpStatus, 404);
    EXPECT_EQ(unknown.body["result"], "failure");
    // The path is a known one, but under an unknown version it is as unknown as "user/nothing".
    EXPECT_EQ(call("user/login", {}, "v9").status(), 404);

    auto forged = call("user", { { "token", "forged" } });
    EXPECT_EQ(forged.status(), 401);
    EXPECT_EQ(forged.error(), "INVALID_TOKEN");
    EXPECT_EQ(call("user").status(), 401);
    EXPECT_EQ(call("user/feedback", { { "content", "" } }, "v1", "POST").status(), 400);
    // Feedback is taken without a token; the empty content is what got the call before it refused.
    EXPECT_TRUE(call("user/feedback", { { "content", "Nice app" } }, "v1", "POST").ok());
}

TEST_F(CoreStandinTest, FaultsAnswerAsTheServiceDoes)
{
    // A rule reads as operation, answer and an optional count. The operation may carry a version
    // or be "*", and the answer is a number or an error name. 777 arrives in the body under HTTP
    // 200, while 401 is the HTTP status as well. A null error means the text is not checked.
    struct Case {
        const char* rule;
        int httpStatus;
        int status;
        const char* error;
    };
    const Case cases[] = {
        { "user/login=777:1", 200, 777, nullptr },
        { "v1/user/login=888:1", 200, 888, nullptr },
        { "*=INVALID_TOKEN:1", 401, 401, "INVALID_TOKEN" },
        { "user/login=401:1", 401, 401, nullptr },
    };
    const auto& user = sampleUser(2);
    for (const auto& c : cases) {
        ASSERT_TRUE(m_server->faults().parseRule(c.rule)) << c.rule;
        auto reply = login(user.userName, user.password);
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.rule;
        EXPECT_EQ(reply.status(), c.status) << c.rule;
        if (c.error) {
            EXPECT_EQ(reply.error(), c.error) << c.rule;
        }
        // Once only: the next call is served.
        EXPECT_TRUE(login(user.userName, user.password).ok()) << c.rule;
    }
    // Without a count the rule has no ":1" to use up. A 503 is answered as an HTML page instead of
    // the JSON envelope, so the call is dispatched directly to see its kind and content type.
    ASSERT_TRUE(m_server->faults().parseRule("user=503"));
    standin::Call plain;
    plain.version = "v1";
    plain.path = "user";
    auto page = m_server->dispatch(plain);
    EXPECT_EQ(page.httpStatus, 503);
    EXPECT_EQ(page.kind, standin::Answer::Kind::Raw);
    EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
    EXPECT_FALSE(m_server->faults().parseRule("user=teapot"));
    // A count of zero is refused, as is an answer that is neither a number nor a known name.
    EXPECT_FALSE(m_server->faults().parseRule("user=777:0"));
}

TEST_F(CoreStandinTest, StateSurvivesARestartWithADataFolder)
{
    auto withData = options();
    withData.dataDir = m_dataDir;
    m_server = makeServer(withData);
    ASSERT_TRUE(call("user/signup", { { "mobile", "13900003333" } }, "v2").ok());
    auto session = call("user/signup",
        { { "mobile", "13900003333" }, { "code", Code }, { "password", encrypted("keepme12") }, { "username", "Keeper" } },
        "v2")
                       .body;
    ASSERT_TRUE(callAs(session, "user/qiandao").ok());
    // The longest feedback the app sends: 2000 characters of three bytes each.
    std::string feedback;
    // The result is 6000 bytes but 2000 characters, which is still accepted. The "!" added below
    // makes it 2001 characters and is refused.
    for (int i = 0; i < 2000; ++i)
        feedback += "球";
    ASSERT_TRUE(callAs(session, "user/feedback", { { "content", feedback } }, "v1").ok());
    EXPECT_EQ(callAs(session, "user/feedback", { { "content", feedback + "!" } }, "v1").status(), 400);
    // Read after the check-in, so the comparison after the restart covers the coins earned as
    // well.
    std::int64_t coins = callAs(session, "user").body["coin"];
    ASSERT_TRUE(std::filesystem::is_regular_file(m_dataDir / "standin.db"));
    EXPECT_FALSE(std::filesystem::exists(m_dataDir / "standin-state.json"));

    restart();
    // The token from before the restart is used without a new login, so sessions must be stored
    // along with the users.
    auto after = callAs(session, "user");
    ASSERT_TRUE(after.ok()) << after.body.dump();
    EXPECT_EQ(after.body["username"], "Keeper");
    EXPECT_EQ(after.body["coin"], coins);
    EXPECT_TRUE(login("Keeper", "keepme12").ok());
    // Fetched after the restart, since the module belongs to the server now running. The cast is
    // unchecked and relies on "accounts" being the Accounts module.
    auto& accounts = static_cast<standin::core::Accounts&>(*m_server->module("accounts"));
    ASSERT_EQ(accounts.feedbacks().size(), 1u) << "the feedback is kept";
    EXPECT_EQ(accounts.feedbacks()[0].content, feedback);
    // The id may come as a string or as a number, and both forms are turned into an integer before
    // comparing.
    EXPECT_EQ(accounts.feedbacks()[0].userId, after.body["user_id"].is_string() ? std::stoll(after.body["user_id"].get<std::string>()) : after.body["user_id"].get<std::int64_t>());
}

TEST_F(CoreStandinTest, ServesAvatarsAndTakesAProfilePhoto)
{
    standin::Call picture;
    picture.httpMethod = "GET";
    picture.path = "/images/avatar/3.png";
    auto png = m_server->dispatch(picture);
    ASSERT_EQ(png.kind, standin::Answer::Kind::Raw);
    EXPECT_EQ(png.contentType, "image/png");
    // A PNG starts with the byte 0x89, so its letters are at positions 1 to 3.
    EXPECT_EQ(png.body->substr(1, 3), "PNG");
    // No user has these ids: an id too long for a number is no exception.
    for (const char* path : { "/images/avatar/999.png", "/images/avatar/12345678901234567890.png", "/images/avatar/-3.png", "/images/avatar/.png" }) {
        picture.path = path;
        EXPECT_EQ(m_server->dispatch(picture).httpStatus, 404) << path;
    }

    const auto& user = sampleUser(3);
    auto session = login(user.userName, user.password).body;
    standin::Call upload;
    upload.version = "v1";
    upload.path = "user/profile_photo";
    upload.httpMethod = "POST";
    upload.params = { { "token", session["access"]["token"] }, { "request_time", "1" } };
    upload.files.push_back({ "profile_photo", "profile_photo.jpg", "image/jpeg", "not a picture" });
    // The name and the declared type both say JPEG, yet the upload is refused: the content
    // decides.
    auto refused = m_server->dispatch(upload);
    EXPECT_EQ(refused.status, 400);
    // The four leading bytes mark a JPEG, and they are enough here, though no real image follows.
    // The length is 4 + 11 = 15 bytes.
    upload.files[0].content = std::string("\xFF\xD8\xFF\xE0 jpeg bytes", 15);
    auto answer = m_server->dispatch(upload);
    ASSERT_EQ(answer.kind, standin::Answer::Kind::Success) << answer.error;
    std::string url = answer.data["photo"];
    // The answer holds a full URL, while dispatch takes a path, so everything before "/images/" is
    // cut off.
    picture.path = url.substr(url.find("/images/"));
    auto served = m_server->dispatch(picture);
    EXPECT_EQ(served.contentType, "image/jpeg");
    EXPECT_EQ(*served.body, upload.files[0].content);
    EXPECT_EQ(callAs(session, "user").body["photo"], url);
}

} // namespace
} // namespace standintest
