/*
 * Runs screens against a scripted network in virtual time, with each case starting on a fresh
 * transport and fresh openers. A test usually opens a screen, lets work finish with settle() or
 * advance(), then checks texts, calls or recorded lines. Screens registered through keep() are
 * closed at the start of TearDown(), while the transport and managers they use are still in place.
 * Answers are decoded on a separate queue and come back through the main loop, so both have to be
 * drained.
 */
#include "tests/support/ScreenTest.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressHud.h"
#include "service/NetworkManager.h"
#include "service/ServiceSettings.h"
#include "service/models/ResUserSession.h"
#include "tests/support/RecordingAlertView.h"
#include "tests/support/TestHooks.h"
#include "tests/support/TestSettings.h"
#include "tests/support/ViewQuery.h"
#include "tests/support/ViewTreeDump.h"
#include "ui/BaseHudViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/BaseRefreshViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testsupport {

void ScreenTest::SetUp()
{
    UITest::SetUp();
    // The settings come first because answerFromFiles() below takes the API root from them.
    ServiceSettings::setCurrent(testSettings());
    transport = kit::ScriptedTransport::create();
    transport->answerFromFiles(ServiceSettings::current().apiRoot);
    kit::TestHooks::setNetworkTransport(transport);
    kit::TestHooks::setNetworkAlertViewFactory(&RecordingAlertView::make);
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    // The status is asked through the lambda, so a test changes the network by setting
    // `reachable`. The lambda captures the fixture and must not be called after it is gone.
    monitor = kit::ReachabilityMonitor::create([this] {
        return reachable ? kit::ReachabilityMonitor::Status::Reachable : kit::ReachabilityMonitor::Status::NotReachable;
    });
    monitor->startMonitoring();
    NetworkManager::manager().unauth()->setNetwork(monitor);
    openers = std::make_shared<RecordingOpeners>();
    RecordingOpeners::install(openers);
}

void ScreenTest::TearDown()
{
    closeScreens();
    window->setRootViewController(nullptr);
    // Cancelling gives the open calls an end; then decoding finishes on its queue and the loop
    // runs what is waiting there, all before the hooks and managers are reset.
    transport->cancelOpenCalls();
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    kit::TestHooks::setNetworkTransport(nullptr);
    kit::TestHooks::setNetworkAlertViewFactory(nullptr);
    kit::TestHooks::resetNetworkManager();
    kit::TestHooks::resetConfigManager();
    kit::TestHooks::resetServiceSettings();
    RecordingOpeners::uninstall();
    UITest::TearDown();
}

// The new transport and openers start empty, so rules, call counts and recorded lines of the
// previous case do not carry over.
void ScreenTest::freshCase()
{
    TearDown();
    SetUp();
}

void ScreenTest::closeScreens()
{
    if (m_kept.empty())
        return;
    for (const auto& sheet : kit::ActionSheet::visibleActionSheets())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    for (const auto& alert : kit::AlertView::visibleAlertViews())
        alert->dismissWithClickedButtonIndex(0, false);
    advance(1);
    for (const auto& empty : m_kept)
        empty();
    m_kept.clear();
    window->setRootViewController(nullptr);
    // A snapshot whose positions are the indexes respond() expects. Calls sent while these
    // failures are being handled are not in it; TearDown() cancels those that are still open.
    auto calls = transport->calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].answered && !calls[i].cancelled)
            transport->respond(i, Answer::failure(kit::URLError::NotConnectedToInternet));
    }
    settle();
    advance(3);
    settle();
    NetworkManager::manager().setSession(nullptr);
}

void ScreenTest::settle()
{
    for (int i = 0; i < 20; ++i) {
        kit::HttpClient::processingQueue()->waitUntilIdle();
        kit::RunLoop::main().runPending();
    }
}

void ScreenTest::show(const std::shared_ptr<kit::ViewController>& screen)
{
    window->setRootViewController(std::make_shared<BaseNavigationController>(screen));
    runPending();
}

void ScreenTest::pull(kit::ScrollView& scroll, double distance)
{
    scroll.beginDragging();
    scroll.dragBy({ 0, distance });
    scroll.endDragging();
}

std::string ScreenTest::dump(kit::View& view)
{
    return kit::ViewTreeDump::dump(view);
}

bool ScreenTest::shows(const std::string& text) const
{
    return kit::ViewQuery::findViewWithText(*window, text) != nullptr;
}

size_t ScreenTest::callsTo(const std::string& part) const
{
    size_t count = 0;
    for (const auto& call : transport->calls())
        count += call.url().find(part) != std::string::npos;
    return count;
}

// Any other name, not just "none", signs out, so a misspelt case runs without a session.
void ScreenTest::signInAs(std::string_view who, const std::string& selfId)
{
    if (who == "guest")
        NetworkManager::manager().setSession(makeSession("1001", { { "/username", R"("guest_1001")" }, { "/mobile", "undefined" } }));
    else if (who == "self")
        NetworkManager::manager().setSession(makeSession(selfId));
    else if (who == "user")
        NetworkManager::manager().setSession(makeSession("1001"));
    else
        NetworkManager::manager().setSession(nullptr);
}

std::shared_ptr<ResUserSession> ScreenTest::makeSession(const std::string& userId, const JsonChanges& changes)
{
    kit::Json json {
        { "result", "ok" },
        { "user_id", userId },
        { "username", "fan" + userId },
        { "mobile", "13800000000" },
        { "coin", 100 },
        { "access", { { "token", "token-" + userId }, { "secret", "secret-" + userId }, { "expires", 1800000000 } } },
    };
    // A change that cannot be made fails the test and yields null in place of a half-changed
    // session.
    auto changed = jsonWith(std::move(json), changes, "the session of " + userId);
    if (!changed) {
        ADD_FAILURE() << changed.error().message.value_or("the session");
        return nullptr;
    }
    return ResUserSession::initWithDictionary(*changed);
}

std::optional<std::string> ScreenTest::alertAfter(const std::function<bool()>& tap)
{
    // Alerts may already be up, so a new one is recognised by the count rising, and the last in
    // the list is then taken as the new one.
    const size_t before = kit::AlertView::visibleAlertViews().size();
    EXPECT_TRUE(tap()) << "the tap did not land";
    runPending();
    const auto alerts = kit::AlertView::visibleAlertViews();
    if (alerts.size() <= before)
        return std::nullopt;
    auto title = alerts.back()->title();
    alerts.back()->tapButtonAtIndex(0);
    advance(0.35);
    // An alert without a title gives "", which keeps it apart from no alert at all.
    return title.value_or("");
}

// A label that is set but empty still wins over the details line.
std::string ScreenTest::hudText(const BaseHudViewController& screen)
{
    const auto& hud = screen.hud();
    if (!hud)
        return {};
    return hud->labelText().value_or(hud->detailsLabelText().value_or(""));
}

// Takes the pointer by value, so the caller must move its own in: any other owner would keep the
// screen alive and fail the expiry check.
void ScreenTest::expectGoneOnceLeft(std::shared_ptr<BaseRefreshViewController> screen, const LeftLoad& left)
{
    m_below = std::make_shared<BaseHudViewController>();
    open(m_below);
    m_below->navigationController()->pushViewController(screen, false);
    settle();
    // The answer comes 5 s after the call is sent. A load on its way was sent within the 1 s
    // before the screen is left, so its answer is due by 6 s, which the later advance of 5 s
    // reaches.
    transport->on(left.call, left.answer.after(5));
    size_t sent = 0;
    if (!left.leftBeforeItsLoad) {
        if (left.start)
            left.start(*screen);
        advance(1);
        settle();
        sent = 1;
    }
    ASSERT_EQ(callsTo(left.call), sent);

    std::weak_ptr<BaseRefreshViewController> gone = screen;
    m_below->navigationController()->popViewControllerAnimated(false);
    screen.reset();
    runPending();
    EXPECT_TRUE(gone.expired()) << "the screen is gone at once, though its load runs";

    // Posted when no screen should be left to hear it; a leftover observer that loads again would
    // raise the call count and fail the last check.
    if (left.reloadNotice)
        kit::NotificationCenter::defaultCenter().post(left.reloadNotice);
    advance(5);
    settle();
    advance(1);
    settle();
    EXPECT_FALSE(shows(kit::localizedString("no_internet"))) << "a late failure shows nothing";
    EXPECT_EQ(callsTo(left.call), sent) << "nothing is sent after";
}

}
