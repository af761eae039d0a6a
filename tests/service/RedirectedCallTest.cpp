// A call to the service that the server sends to another website, over libcurl against servers on
// 127.0.0.1: the client does not follow it, sends nothing there, and the user sees the usual
// failure; whoever runs the app reads why on the console, once, in English.
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/URLErrors.h"
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqUploadImage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RequestTest.h"
#include "tests/support/TestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace {

using servicetest::Outcome;

class RedirectedCallTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Every call of the service is sent on to the other server.
        auto away = [this](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(elsewhere.url(request.path), 307);
            response.set_header("Connection", "close");
        };
        origin.server().Get(R"(/v\d/.*)", away);
        origin.server().Post(R"(/v\d/.*)", away);
        auto arrived = [this](const httplib::Request&, httplib::Response& response) {
            ++landed;
            response.set_content(R"({"result":"ok"})", "application/json");
        };
        elsewhere.server().Get(".*", arrived);
        elsewhere.server().Post(".*", arrived);
        origin.start();
        elsewhere.start();
        auto settings = servicetest::testSettings();
        settings.apiRoot = origin.url("/");
        ServiceSettings::setCurrent(settings);
    }
    void TearDown() override
    {
        origin.stop();
        elsewhere.stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        ServiceTest::TearDown();
    }
    // A fresh run of the app, logged in.
    void startApp()
    {
        kit::TestHooks::resetNetworkManager();
        auto session = makeSession("1001");
        session->setToken("T-secret");
        NetworkManager::manager().setSession(session);
    }

    testsupport::LoopbackServer origin;
    testsupport::LoopbackServer elsewhere;
    std::atomic<int> landed = 0;
};

class RedirectedCallNoticeTest : public servicetest::ServiceTest { };

bool isAscii(const std::string& text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST_F(RedirectedCallTest, FailsAsAnyCallDoesAndSaysWhyOnTheConsoleOnce)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<StandardRequestion>()> make;
        const char* path;
        std::optional<std::string> shown; // the message the user sees; none: the error's own
    };
    const Case cases[] = {
        { "GET", [] { return std::make_shared<servicetest::ReqTestGet>(); }, "v1/test/op", kit::localizedString("request_failed") },
        { "POST", [] { return std::make_shared<servicetest::ReqTestPost>(); }, "v2/test/post", kit::localizedString("request_failed") },
        { "upload",
            [] {
                auto upload = std::make_shared<ReqUploadImage>();
                upload->setImage(kit::Image::imageWithBitmap({ 4, 4, std::vector<uint8_t>(64, 255) }));
                return upload;
            },
            "v1/user/profile_photo", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startApp();
        testing::internal::CaptureStderr();
        // The user tries again: the console has already said why.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Outcome out;
            out.send(*c.make());
            ASSERT_TRUE(runUntil([&] { return out.calls() > 0; }));
            ASSERT_EQ(out.failures, 1);
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->code, static_cast<long>(kit::URLError::BadServerResponse));
            EXPECT_EQ(out.error->message, c.shown.value_or(kit::localizedString("url_error_redirect_to_other_origin")));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find(kit::localizedString("url_error_redirect_to_other_origin")), std::string::npos) << said << ": English alone";
        EXPECT_NE(said.find("-1011"), std::string::npos) << said;
        EXPECT_NE(said.find(c.path), std::string::npos) << said << ": names the call";
        EXPECT_EQ(said.find("T-secret"), std::string::npos) << said << ": never the call's parameters";
    }
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(elsewhere.connections(), 0) << "nothing went to the other website";
}

// The console's line is in one language, English, whatever the app's: it names the call and the
// code of the failure, and leaves out the user's own text for it.
TEST_F(RedirectedCallNoticeTest, TheConsoleLineIsEnglishAndNamesTheCallAndTheCode)
{
    const auto redirected = kit::otherOriginRedirectError();
    ASSERT_FALSE(isAscii(redirected.message.value_or(""))) << "the user's text is in the app's language";
    struct Case {
        std::string address;
        kit::Error error;
        std::string line;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/v1/test/op", redirected,
            "the service sent the call http://127.0.0.1:8080/v1/test/op to another website, which the app does not follow (URL error -1011); every call it sends there fails" },
        { "https://api.example.invalid/v2/user/profile_photo", redirected,
            "the service sent the call https://api.example.invalid/v2/user/profile_photo to another website, which the app does not follow (URL error -1011); every call it sends there fails" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto line = NetworkManager::redirectToOtherOriginNotice(c.address, c.error);
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(isAscii(line));
    }
}

}
