// The operations that change the session, and the photo upload, end to end: the libcurl transport
// against a server on 127.0.0.1.
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/URLErrors.h"
#include "kit/services/ImageDecoder.h"
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqLogout.h"
#include "service/requests/ReqRegister.h"
#include "service/requests/ReqUploadImage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RawHttpCapture.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <mutex>

namespace {

using servicetest::Outcome;

// The session answer of a login or registration.
const char* SessionAnswer = R"({"result":"ok","user_id":"2002","username":"fan","email":"fan@mail.example","coin":10,
    "access":{"token":"TK","secret":"SC","expires":1800000000}})";

// The password "secret" under the test settings: the login digest at the whole second 1700000001,
// and the cipher text.
const char* SecretPass = "c3f30ff99b58dfe9199996af9aa92873";
const char* SecretCipher = "H9PQql5dsAvfdVglIFpQEp==";

// Per path, the status and JSON body to answer with; records what arrived. Handlers run on the
// server's threads.
class OperationsEndToEndService {
public:
    // Status and content type default to a JSON 200, so a reply names only what it needs: { 200,
    // SessionAnswer } is JSON, while the 500 page gives text/html as its third value.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Rule = std::function<Reply(const httplib::Request&)>;

    // Setting a path again replaces its rule, which lets the failing-logout test take one path
    // through several replies. The lock is needed because server threads read the map while the
    // test thread writes it.
    void on(const std::string& path, Rule rule)
    {
        std::lock_guard lock(m_mutex);
        m_rules[path] = std::move(rule);
    }
    // Records the request before looking for its rule, so a request to a path without one still
    // shows up in seen() and gets the 404 with NO_ROUTE. The path must match exactly; there are no
    // patterns here.
    Reply answer(const httplib::Request& request)
    {
        Rule rule;
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(request);
            auto it = m_rules.find(request.path);
            if (it == m_rules.end())
                return { 404, R"({"result":"failure","status":404,"error":"NO_ROUTE"})" };
            // The rule is copied under the lock but run after its release. The mutex is not
            // recursive, so a rule that called on() or seen() would deadlock, and a slow rule
            // would hold up other requests.
            rule = it->second;
        }
        return rule(request);
    }
    // Returns a copy, since a reference would let the caller read the vector while a server thread
    // appends to it.
    std::vector<httplib::Request> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Rule> m_rules;
    std::vector<httplib::Request> m_seen;
};

OperationsEndToEndService::Rule always(OperationsEndToEndService::Reply reply)
{
    // The lambda owns its copy of the reply, so the rule stays valid after the caller's temporary
    // or test case has gone.
    return [reply](const httplib::Request&) { return reply; };
}

// The server's handler hands each request to the service and copies its reply into the response.
// Rules therefore run on server threads, while the test thread waits in runUntil and checks
// afterwards.
class OperationsEndToEndTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The fraction matters: the login test expects the nonce 1700000001, the next whole
        // second, while the upload test expects request_time to keep the 1700000000.2. A whole
        // number here would not tell the two apart.
        clock->set(1700000000.2);
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            auto reply = service.answer(request);
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType.c_str());
            // Closing after each answer leaves no idle keep-alive connection open when the server
            // is stopped.
            response.set_header("Connection", "close");
        };
        // One handler serves both methods below a single-digit version, so /v1/user/login and
        // /v2/user/signup both arrive at the service. The routes are in place before the server
        // starts.
        server.server().Get(R"(/v\d/.*)", handler);
        server.server().Post(R"(/v\d/.*)", handler);
        server.start();
        useApiRoot(server.url("/"));
    }
    void TearDown() override
    {
        server.stop();
        // The order matters: first no new answers can arrive, then work on the queue ends, then
        // the callbacks it left on the main run loop run. Only then may the base fixture go, or a
        // late callback would meet a fixture already torn down.
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        ServiceTest::TearDown();
    }
    // Settings are replaced first and the manager reset after, so that the next manager is made
    // with the new root. Call it before logIn(), because a session set on the old manager does not
    // carry over in memory.
    void useApiRoot(const std::string& root)
    {
        auto settings = servicetest::testSettings();
        settings.apiRoot = root;
        ServiceSettings::setCurrent(settings);
        kit::TestHooks::resetNetworkManager();
    }
    void logIn()
    {
        // Sets the session directly instead of sending a login, so seen() holds only the requests
        // of the test itself. The notifications are cleared last, so that posted() does not count
        // what setting the session posted.
        auto session = makeSession("1001");
        session->setToken("T0");
        NetworkManager::manager().setSession(session);
        notifications.clear();
    }
    // The session as the next start of the app reads it back from the keychain.
    std::shared_ptr<ResUserSession> storedSession()
    {
        // Resetting drops the session held in memory, so what comes back can only have been loaded
        // from storage. It also replaces the current manager: checks on the live session must come
        // before this call.
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().loadSession();
        return NetworkManager::manager().session();
    }
    const httplib::Request& lastSeen()
    {
        // The copy is kept in the fixture so that the returned reference outlives this call; the
        // next call overwrites it. With nothing recorded the test fails, and a blank request
        // stands in because back() on an empty vector is undefined.
        m_seen = service.seen();
        EXPECT_FALSE(m_seen.empty());
        if (m_seen.empty())
            m_seen.emplace_back();
        return m_seen.back();
    }

    // Declared before the server, so it is destroyed after it: the handlers on the server's
    // threads use it.
    OperationsEndToEndService service;
    testsupport::LoopbackServer server;

private:
    std::vector<httplib::Request> m_seen;
};

TEST_F(OperationsEndToEndTest, ALoginMakesTheSessionCurrentBeforeItsHandlerAndStoresIt)
{
    service.on("/v1/user/login", [](const httplib::Request& request) -> OperationsEndToEndService::Reply {
        // The login is accepted only with the digest for the expected nonce and without the plain
        // password. Otherwise the answer is a failure, result stays null and the runUntil below
        // reports it.
        if (request.get_param_value("user") == "fan" && request.get_param_value("nonce") == "1700000001"
            && request.get_param_value("pass") == SecretPass && !request.has_param("password"))
            return { 200, SessionAnswer };
        return { 200, R"({"result":"failure","status":1001,"error":"WRONG_PASSWORD"})" };
    });
    auto login = std::make_shared<ReqLogin>();
    login->setAccount("fan");
    login->setPassword("secret");
    std::optional<std::string> currentInHandler;
    std::shared_ptr<ResUserSession> result;
    login->request([&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>& session) {
        result = session;
        // The session is read inside the handler because a check after runUntil would also pass if
        // it became current only once the handler had returned.
        auto& current = NetworkManager::manager().session();
        currentInHandler = current ? current->userId() : std::nullopt;
    },
        nullptr);
    ASSERT_TRUE(runUntil([&] { return result != nullptr; }));
    EXPECT_EQ(currentInHandler, "2002");
    EXPECT_EQ(NetworkManager::manager().session(), result);
    EXPECT_EQ(result->token(), "TK");
    EXPECT_EQ(posted(NotificationPhotoDidUpdated), 1u);
    auto stored = storedSession();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userId(), "2002");
    EXPECT_EQ(stored->token(), "TK");
}

TEST_F(OperationsEndToEndTest, AFailedLoginChangesNothing)
{
    service.on("/v1/user/login", always({ 200, R"({"result":"failure","status":1001,"error":"WRONG_PASSWORD"})" }));
    auto login = std::make_shared<ReqLogin>();
    login->setAccount("fan");
    login->setPassword("wrong");
    Outcome out;
    out.send(*login);
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, errorWithDomain(RequestionErrorDomain, 1001, "WRONG_PASSWORD"));
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(posted(NotificationPhotoDidUpdated), 0u);
    // Looks in storage as well as in memory, since a session stored by mistake would only show at
    // the next load. It comes last because it resets the manager.
    EXPECT_FALSE(storedSession());
}

TEST_F(OperationsEndToEndTest, ALogoutTheServerAnswersEndsTheSessionBeforeItsHandler)
{
    service.on("/v1/user/logout", always({ 200, R"({"result":"ok","unused":null})" }));
    logIn();
    NetworkManager::manager().setDeviceToken("0a1b2c");
    Outcome out;
    // Starts as true so that the check below can pass only if the handler ran and found no
    // session.
    bool loggedInAtHandler = true;
    auto success = out.acknowledged();
    std::make_shared<ReqLogout>()->request(
        [&](const std::shared_ptr<kit::HttpOperation>& op) {
            // Reads the session first, then passes the operation on to the Outcome's own handler;
            // without that call out.calls() would stay at zero and the wait would not end in
            // success.
            loggedInAtHandler = NetworkManager::manager().session() != nullptr;
            success(op);
        },
        out.failure());
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_FALSE(loggedInAtHandler);
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    auto& request = lastSeen();
    EXPECT_EQ(request.get_param_value("device_id"), "0a1b2c");
    EXPECT_EQ(request.get_param_value("token"), "T0");
    EXPECT_FALSE(storedSession());
}

TEST_F(OperationsEndToEndTest, ALogoutThatFailsKeepsTheUserLoggedIn)
{
    struct Case {
        const char* name;
        OperationsEndToEndService::Reply reply;
        long code;
    };
    for (auto& c : std::vector<Case> {
             { "failure answer", { 200, R"({"result":"failure","status":503,"error":"BUSY"})" }, 503 },
             { "server error page", { 500, "<html>oops</html>", "text/html" }, static_cast<long>(kit::URLError::BadServerResponse) },
         }) {
        SCOPED_TRACE(c.name);
        // Replaces the previous case's rule. The login is repeated as well, because
        // storedSession() at the end of a round resets the manager, and because the notification
        // count must start from zero again.
        service.on("/v1/user/logout", always(c.reply));
        logIn();
        Outcome out;
        out.send(*std::make_shared<ReqLogout>());
        ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, c.code);
        EXPECT_TRUE(out.sessionAtFailure);
        EXPECT_EQ(lastSeen().get_param_value("device_id"), "") << "no push token yet";
        // A missing parameter also reads as "", so this second check is what shows that device_id
        // is sent with an empty value and not left out.
        EXPECT_TRUE(lastSeen().has_param("device_id"));
        EXPECT_EQ(posted(kNotificationLogout), 0u);
        auto stored = storedSession();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->userId(), "1001");
    }

    // Without any answer from the server.
    useApiRoot("http://127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort()) + "/");
    // The change of API root reset the manager, so the user has to be logged in again.
    logIn();
    Outcome out;
    out.send(*std::make_shared<ReqLogout>());
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain, kit::URLErrorDomain);
    EXPECT_TRUE(NetworkManager::manager().session());
}

TEST_F(OperationsEndToEndTest, ARegistrationThatBindsTheGuestAccountForgetsTheGuestUUID)
{
    service.on("/v2/user/signup", [](const httplib::Request& request) -> OperationsEndToEndService::Reply {
        // The password must arrive as cipher text here, unlike the login, which sends a digest in
        // pass. Any other value is refused, which ends the waits below without a success.
        if (request.get_param_value("password") != SecretCipher)
            return { 200, R"({"result":"failure","status":1002,"error":"BAD_PASSWORD"})" };
        return { 200, SessionAnswer };
    });
    NetworkManager::manager().createYoukeUUID();
    auto uuid = NetworkManager::manager().youkeUUID();
    ASSERT_TRUE(uuid);

    // A new account leaves the guest UUID alone.
    auto fresh = std::make_shared<ReqRegister>();
    fresh->setMobile("138");
    fresh->setPassword("secret");
    Outcome first;
    first.send(*fresh);
    ASSERT_TRUE(runUntil([&] { return first.calls() > 0; }));
    EXPECT_EQ(first.successes, 1);
    // Without setUuid() the parameter is absent altogether, not empty, and that is what separates
    // a new account from a binding.
    EXPECT_FALSE(lastSeen().has_param("uuid"));
    EXPECT_EQ(NetworkManager::manager().youkeUUID(), uuid);

    auto binding = std::make_shared<ReqRegister>();
    binding->setMobile("138");
    binding->setVerifyCode("4321");
    binding->setUsername("fan");
    binding->setPassword("secret");
    binding->setUuid(uuid);
    // Starts with a value, so that finding nullopt later proves the handler ran after the guest
    // UUID was forgotten; starting empty would prove nothing.
    std::optional<std::string> uuidInHandler = "unset";
    std::shared_ptr<ResUserSession> result;
    binding->request([&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResUserSession>& session) {
        result = session;
        uuidInHandler = NetworkManager::manager().youkeUUID();
    },
        nullptr);
    ASSERT_TRUE(runUntil([&] { return result != nullptr; }));
    auto& request = lastSeen();
    EXPECT_EQ(request.path, "/v2/user/signup");
    EXPECT_EQ(request.get_param_value("uuid"), *uuid);
    EXPECT_EQ(request.get_param_value("code"), "4321");
    EXPECT_EQ(uuidInHandler, std::nullopt);
    EXPECT_EQ(NetworkManager::manager().session(), result);
    EXPECT_EQ(result->userId(), "2002");
    // Resets the manager too, so the UUID check on the next line asks a new manager and not the
    // one that just forgot the value.
    auto stored = storedSession();
    EXPECT_FALSE(NetworkManager::manager().youkeUUID()) << "the keychain item is gone";
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userId(), "2002");
}

// The parts of a multipart body: the head lines and the content of each, in order.
struct Part {
    std::string head;
    std::string content;
};

// Splits a raw request at its boundary. A request that is not multipart, or whose last part has no
// delimiter after it, gives an empty list, so the caller's check on the number of parts fails
// first.
std::vector<Part> multipartParts(const std::string& request)
{
    auto headEnd = request.find("\r\n\r\n");
    auto typeAt = request.find("Content-Type: multipart/form-data; boundary=");
    // The type must stand before the blank line that ends the headers; the same text inside the
    // body does not count.
    if (headEnd == std::string::npos || typeAt == std::string::npos || typeAt > headEnd)
        return {};
    auto boundaryStart = typeAt + std::string("Content-Type: multipart/form-data; boundary=").size();
    std::string delimiter = "--" + request.substr(boundaryStart, request.find("\r\n", boundaryStart) - boundaryStart);
    std::string body = request.substr(headEnd + 4);
    std::vector<Part> parts;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        size_t start = at + delimiter.size();
        // Two dashes right after a delimiter mark the closing one, so no further part follows.
        if (body.compare(start, 2, "--") == 0)
            break;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's content.
        size_t next = body.find("\r\n" + delimiter, start);
        if (next == std::string::npos)
            return {};
        // Skips the line break after the delimiter. With the delimiter "--B" and one part of six
        // characters after that break, start is 3 and next is 11, so the part is the 11 - 3 - 2 =
        // 6 characters from 5 on.
        std::string part = body.substr(start + 2, next - start - 2);
        auto split = part.find("\r\n\r\n");
        parts.push_back({ part.substr(0, split), part.substr(split + 4) });
        at = next + 2;
    }
    return parts;
}

TEST_F(OperationsEndToEndTest, TheProfilePhotoArrivesAsTextPartsThenTheJPEGPart)
{
    // The raw bytes are needed here because the test checks the exact part heads and their order,
    // which a server that parses the form would not hand over as text.
    testsupport::RawHttpCapture capture;
    useApiRoot(capture.url("/"));
    logIn();
    NetworkManager::manager().setDeviceToken("0a1b2c");
    kit::Image::Bitmap bitmap { 1024, 768, std::vector<uint8_t>(1024 * 768 * 4, 90) };
    auto upload = std::make_shared<ReqUploadImage>();
    upload->setImage(kit::Image::imageWithBitmap(std::move(bitmap), 0.5)); // 2048 x 1536 points
    Outcome out;
    out.send(*upload);
    auto request = capture.request();
    ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));

    // A reverse search limited to position 0 is a prefix test: it gives 0 only if the request
    // begins with this line.
    EXPECT_EQ(request.rfind("POST /v1/user/profile_photo HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nX-APP-TYPE: 1\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nX-DEVICE-ID: 0a1b2c\r\n"), std::string::npos);
    auto parts = multipartParts(request);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].head, "Content-Disposition: form-data; name=\"request_time\"");
    EXPECT_EQ(parts[0].content, "1700000000.2");
    EXPECT_EQ(parts[1].head, "Content-Disposition: form-data; name=\"token\"");
    EXPECT_EQ(parts[1].content, "T0");
    EXPECT_EQ(parts[2].head, "Content-Disposition: form-data; name=\"profile_photo\"; filename=\"profile_photo.jpg\"\r\nContent-Type: image/jpeg");
    auto photo = kit::ImageDecoder::decode(kit::toBytes(parts[2].content));
    ASSERT_TRUE(photo);
    // The JPEG measures 1024 x 768, not the 2048 x 1536 points that the image's scale of 0.5 makes
    // of its bitmap.
    EXPECT_EQ((*photo)->size(), (kit::Size { 1024, 768 }));

    // The capture answers "{}", which is no answer envelope: the error reaches the caller as it is.
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, static_cast<long>(RequestionError::Unreadable));
}

}
