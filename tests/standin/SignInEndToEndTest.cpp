#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqQianDao.h"
#include "signin/LoginView.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "signin/VerifyCodeTextInputCell.h"
#include "standin/Server.h"
#include "tests/signin/LoginViewControllerTestApi.h"
#include "tests/signin/ResetPasswordViewControllerTestApi.h"
#include "tests/standin/LoopbackStandIn.h"
#include "tests/standin/RecordingCurlTransport.h"
#include "tests/standin/WorldReads.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestHooks.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseHudViewController.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/TextInputCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace standintest {
namespace {

// The sign-in screens on the real libcurl transport against the whole stand-in over loopback.
// Screen time (the forms' delays and countdowns) is the fixture's virtual clock; the answers come
// over a real socket, so every wait for one is a bounded condition wait on the run loop.
class SignInEndToEndTest : public testsupport::ScreenTest {
protected:
    static constexpr double Start = 1797040800;
    static constexpr const char* Code = "135790";

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_server = standintest::startLoopbackStandIn(Start, Code, 600);
        ASSERT_TRUE(m_server);
        // The real transport (recorded), on a manager made afresh for the stand-in's address.
        m_transport = std::make_shared<standintest::RecordingCurlTransport>();
        kit::TestHooks::setNetworkTransport(m_transport);
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(monitor);
        opener = std::make_shared<BaseHudViewController>();
        show(opener);
    }

    void TearDown() override
    {
        if (m_server)
            m_server->stop();
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
        ScreenTest::TearDown();
        m_server.reset();
    }

    // Lets the forms' delays pass, then waits (bounded, on the loop) for `done`.
    bool await(const std::function<bool()>& done)
    {
        settle();
        advance(0.4);
        bool reached = runUntil([&] {
            kit::RunLoop::main().runPending();
            return done();
        });
        settle();
        advance(0.4);
        settle();
        return reached;
    }
    void finish()
    {
        settle();
        advance(0.4);
        settle();
    }
    // The error notice of a failed call covers the screen for a while.
    void letTheNoticeGo()
    {
        settle();
        advance(3);
        settle();
    }
    kit::NavigationController& navigation() { return *opener->navigationController(); }
    bool loginIsUp() { return navigation().presentedViewController() != nullptr; }

    std::shared_ptr<LoginViewController> presentLogin()
    {
        // The shared screen: a registration closes that one.
        auto login = LoginViewController::sharedInstance();
        login->setMasterViewController(opener);
        login->presentAnimated(false, nullptr);
        finish();
        EXPECT_TRUE(loginIsUp());
        return login;
    }
    // Logs in through the login screen's fingers; true when the screen closed on a session.
    bool logInOnScreen(const std::string& account, const std::string& password)
    {
        auto login = presentLogin();
        if (!login->accountCell() || !login->passwordCell()) {
            ADD_FAILURE() << "the login screen is not up";
            return false;
        }
        login->accountCell()->textField().setText(account);
        login->passwordCell()->textField().setText(password);
        kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().loginButton());
        bool answered = await([&] { return !LoginViewControllerTestApi(*login).isLoggingIn(); });
        EXPECT_TRUE(answered) << "the login got an answer in time";
        bool in = NetworkManager::manager().session() && !loginIsUp();
        if (loginIsUp()) {
            letTheNoticeGo();
            EXPECT_TRUE(kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().closeButton()));
            letTheNoticeGo();
        }
        return in;
    }
    // Asks the stand-in for a code through the form's button; true once the countdown runs.
    bool requestCode(ResetPasswordViewController& form)
    {
        auto& button = form.verifyCodeCell()->getVerifyCodeButton();
        kit::ViewQuery::tap(button);
        return await([&] { return button.titleForState(kit::ControlStateNormal) == std::optional<std::string>("60"); });
    }
    // Registers a new account through the login screen's form; true when it is signed in and the
    // login screen closed.
    bool registerOnScreen(const std::string& mobile, const std::string& name, const std::string& password)
    {
        auto login = presentLogin();
        kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().registerButton());
        auto form = topForm<RegisterViewController>(*login->navigationController());
        if (!form) {
            ADD_FAILURE() << "no registration form";
            return false;
        }
        form->accountCell()->textField().setText(mobile);
        if (!requestCode(*form))
            return false;
        form->verifyCodeCell()->textField().setText(Code);
        form->userNameCell()->textField().setText(name);
        form->passwordCell()->textField().setText(password);
        kit::ViewQuery::tap(form->formView().loginButton());
        bool answered = await([&] { return NetworkManager::manager().session() != nullptr && !ResetPasswordViewControllerTestApi(*form).isWaiting(); });
        finish();
        return answered && !loginIsUp();
    }
    // The app's service client made afresh over the same stores, as a new run of the app finds
    // them, `later` seconds of the stand-in's clock on: the stored session loaded. A real restart
    // leaves no call of the run before behind, so every call under way (a renewal and its repeat
    // included) ends first: one that ended later would reach the new run's session.
    void restartApp(double later)
    {
        finish();
        EXPECT_TRUE(runUntil([&] { return m_transport->callsEnded(); })) << "the calls of the run before ended";
        finish();
        kit::TestHooks::resetConfigManager();
        kit::TestHooks::resetNetworkManager();
        NetworkManager::manager().unauth()->setNetwork(monitor);
        m_server->clock().step(later);
        NetworkManager::manager().loadSession();
    }
    template<typename Form>
    std::shared_ptr<Form> topForm(kit::NavigationController& stack)
    {
        finish();
        return std::dynamic_pointer_cast<Form>(stack.viewControllers().back());
    }

    std::unique_ptr<standin::Server> m_server;
    std::shared_ptr<standintest::RecordingCurlTransport> m_transport;
    std::shared_ptr<BaseHudViewController> opener;
};

TEST_F(SignInEndToEndTest, RegisterWithTheSentCodeThenLogInAgain)
{
    const std::string mobile = "13912340001";
    ASSERT_FALSE(userWithMobile(*m_server, mobile));
    auto login = presentLogin();
    kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().registerButton());
    auto form = topForm<RegisterViewController>(*login->navigationController());
    ASSERT_TRUE(form);
    form->accountCell()->textField().setText(mobile);
    ASSERT_TRUE(requestCode(*form));

    form->verifyCodeCell()->textField().setText("000000");
    form->userNameCell()->textField().setText("TerraceFan");
    form->passwordCell()->textField().setText("Kickoff77");
    kit::ViewQuery::tap(form->formView().loginButton());
    ASSERT_TRUE(await([&] { return !ResetPasswordViewControllerTestApi(*form).isWaiting(); }));
    EXPECT_FALSE(NetworkManager::manager().session()) << "a wrong code registers nobody";
    EXPECT_FALSE(userWithMobile(*m_server, mobile));
    EXPECT_TRUE(loginIsUp());
    letTheNoticeGo();

    form->verifyCodeCell()->textField().setText(Code);
    form->passwordCell()->textField().setText("Kickoff77");
    ASSERT_TRUE(kit::ViewQuery::tap(form->formView().loginButton()));
    // The session is set from the answer's decoding, a moment before the form hears of its end.
    ASSERT_TRUE(await([&] { return NetworkManager::manager().session() != nullptr && !ResetPasswordViewControllerTestApi(*form).isWaiting(); }));
    finish();
    std::optional<standin::User> user = userWithMobile(*m_server, mobile);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName, "TerraceFan");
    EXPECT_EQ(user->password, "Kickoff77") << "the stand-in read the encrypted password";
    auto session = NetworkManager::manager().session();
    EXPECT_EQ(session->userId(), std::to_string(user->id));
    EXPECT_EQ(session->userName(), "TerraceFan");
    ASSERT_TRUE(session->token());
    EXPECT_TRUE(tokenIsValid(*m_server, *session->token()));
    EXPECT_FALSE(loginIsUp()) << "registering closes the login screen";

    NetworkManager::manager().setSession(nullptr);
    EXPECT_FALSE(logInOnScreen("TerraceFan", "Kickoff78"));
    EXPECT_FALSE(NetworkManager::manager().session());
    ASSERT_TRUE(logInOnScreen(mobile, "Kickoff77"));
    EXPECT_EQ(NetworkManager::manager().session()->userId(), std::to_string(user->id));
}

TEST_F(SignInEndToEndTest, LogInAsASampleUserByNameOrAddress)
{
    std::optional<standin::User> user = userOf(*m_server, 5);
    ASSERT_TRUE(user);
    for (const std::string& account : { user->userName, user->email }) {
        SCOPED_TRACE(account);
        ASSERT_TRUE(logInOnScreen(account, user->password));
        auto session = NetworkManager::manager().session();
        EXPECT_EQ(session->userId(), "5");
        EXPECT_EQ(session->userName(), user->userName);
        EXPECT_EQ(session->coin(), user->coins);
        NetworkManager::manager().setSession(nullptr);
    }
}

TEST_F(SignInEndToEndTest, ResetAForgottenPasswordWithTheSentCode)
{
    // A sample user with a number to reset by.
    std::optional<standin::User> user;
    for (std::int64_t id = 1; id <= 50 && !user; ++id) {
        std::optional<standin::User> candidate = userOf(*m_server, id);
        if (candidate && !candidate->mobile.empty() && !candidate->guest && !candidate->password.empty())
            user = candidate;
    }
    ASSERT_TRUE(user) << "the sample users include one with a mobile number";
    const std::string oldPassword = user->password;
    const std::string name = user->userName;
    const std::int64_t id = user->id;

    auto login = presentLogin();
    kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().forgetPasswordButton());
    auto form = topForm<ResetPasswordViewController>(*login->navigationController());
    ASSERT_TRUE(form);
    form->accountCell()->textField().setText(user->mobile);
    ASSERT_TRUE(requestCode(*form));
    form->verifyCodeCell()->textField().setText(Code);
    form->passwordCell()->textField().setText("FreshStart9");
    kit::ViewQuery::tap(form->formView().loginButton());
    ASSERT_TRUE(await([&] { return login->navigationController()->viewControllers().back() != form; }));
    EXPECT_EQ(userOf(*m_server, id)->password, "FreshStart9");
    EXPECT_FALSE(NetworkManager::manager().session()) << "a reset signs nobody in";
    letTheNoticeGo();
    kit::ViewQuery::tap(LoginViewControllerTestApi(*login).loginView().closeButton());
    letTheNoticeGo();

    EXPECT_FALSE(logInOnScreen(name, oldPassword)) << "the old password no longer opens the account";
    ASSERT_TRUE(logInOnScreen(name, "FreshStart9"));
    EXPECT_EQ(NetworkManager::manager().session()->userId(), std::to_string(id));
}

TEST_F(SignInEndToEndTest, BindAMobileNumberToTheSignedInAccount)
{
    std::optional<standin::User> user;
    for (std::int64_t id = 1; id <= 50 && !user; ++id) {
        std::optional<standin::User> candidate = userOf(*m_server, id);
        if (candidate && candidate->mobile.empty() && !candidate->guest && !candidate->password.empty())
            user = candidate;
    }
    ASSERT_TRUE(user) << "the sample users include one without a mobile number";
    const std::string mobile = "13912340002";
    ASSERT_FALSE(userWithMobile(*m_server, mobile));
    ASSERT_TRUE(logInOnScreen(user->userName, user->password));
    const std::int64_t id = user->id;

    auto form = std::make_shared<ResetPasswordViewController>();
    form->setIsBandMobile(true);
    navigation().pushViewController(form, false);
    finish();
    ASSERT_TRUE(form->accountCell() && form->verifyCodeCell() && form->passwordCell());
    form->accountCell()->textField().setText(mobile);
    ASSERT_TRUE(requestCode(*form));
    form->verifyCodeCell()->textField().setText(Code);
    form->passwordCell()->textField().setText(user->password);
    kit::ViewQuery::tap(form->formView().loginButton());
    ASSERT_TRUE(await([&] { return navigation().viewControllers().back() != form; }));
    EXPECT_EQ(userOf(*m_server, id)->mobile, mobile);
    auto session = NetworkManager::manager().session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->userId(), std::to_string(id));
    EXPECT_EQ(session->mobile(), std::optional<std::string>(mobile)) << "the renewed session carries the number";
}

// What a registration signs in is kept as a sign-in's session is: the next run of the app finds it,
// also once its token has expired, when the first calls of that run (the start-up refresh of the
// session and a check-in, under way together) each renew it with the one renewal secret, and
// when a call of that run reaches the service just after another call's renewal.
TEST_F(SignInEndToEndTest, TheSessionOfARegistrationOrASignInOutlivesARestart)
{
    struct Case {
        const char* name;
        bool registers;
        double later; // seconds until the restart; the stand-in's tokens live 600
        bool renewedMeanwhile; // the token is renewed before the run's calls arrive
    } cases[] = {
        { "registered, restarted at once", true, 1, false },
        { "registered, restarted once the token expired", true, 700, false },
        { "signed in, restarted once the token expired", false, 700, false },
        { "registered, a call after another's renewal", true, 700, true },
    };
    int registration = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.registers) {
            std::string mobile = "1391234100" + std::to_string(registration++);
            ASSERT_TRUE(registerOnScreen(mobile, "Restart" + std::to_string(registration), "Kickoff77"));
        } else {
            std::optional<standin::User> user = userOf(*m_server, 6);
            ASSERT_TRUE(user && logInOnScreen(user->userName, user->password));
        }
        const std::string id = NetworkManager::manager().session()->userId().value_or("");
        ASSERT_FALSE(id.empty());

        restartApp(c.later);
        ASSERT_TRUE(NetworkManager::manager().session()) << "the stored session is there";
        if (c.renewedMeanwhile) {
            std::string secret = NetworkManager::manager().session()->secret().value_or("");
            ASSERT_TRUE(m_server->withWorld([&] { return m_server->sessions().renew(secret, m_server->clock().now()).has_value(); }));
        }
        auto checkIn = std::make_shared<ReqQianDao>();
        int answers = 0;
        checkIn->request([&](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResQianDao>&) { ++answers; },
            [&](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
                ++answers;
                ADD_FAILURE() << "the check-in failed: " << (outcome.error() ? outcome.error()->message.value_or("") : "no error");
            });
        // The start-up refresh goes out while the check-in is under way.
        advance(0.5);
        ASSERT_TRUE(await([&] { return answers == 1; }));
        advance(3);
        finish();
        auto session = NetworkManager::manager().session();
        ASSERT_TRUE(session) << "still signed in";
        EXPECT_EQ(session->userId(), id);
        ASSERT_TRUE(session->token());
        EXPECT_TRUE(tokenIsValid(*m_server, *session->token()));
        auto* notice = dynamic_cast<RecordingAlertView*>(NetworkManager::manager().noticeAlertView().get());
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->shownMessages().empty()) << "no notice that the session ended";

        // What the renewal gave is stored too: one more run starts signed in with it.
        const std::string token = *session->token();
        restartApp(1);
        ASSERT_TRUE(NetworkManager::manager().session());
        EXPECT_EQ(NetworkManager::manager().session()->token(), token);
        NetworkManager::manager().setSession(nullptr);
        finish();
    }
}

}
}
