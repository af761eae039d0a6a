// The in-app browser and its progress web view, on pages from a loopback server (the page engine
// is off here: the web view keeps the HTML; tests/ui/WebBrowserOnDisplayTest.cpp draws it).
#include "kit/base/Localization.h"
#include "kit/net/HttpOperation.h"
#include "kit/services/WebViewBridge.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/models/ResUserSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/WQBProgressViewTestApi.h"
#include "tests/ui/WQBProgressWebViewTestApi.h"
#include "tests/ui/WebViewControllerTestApi.h"
#include "ui/WQBProgressView.h"
#include "ui/WQBProgressWebView.h"
#include "ui/WebViewController.h"
#include "ui/WebViewToolBar.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace uitest {
namespace {

// Runs the browser against a loopback server that is also set as the service's root, so the pages
// served under that address count as the service's own. The handlers run on the server's threads
// and share the release flag and the counter with the test.
class WebBrowserTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto& s = server.server();
        // The page's title is the name in its address, so a test can wait for a certain page by
        // title: /page/b.html is titled "b".
        s.Get(R"(/page/(\w+)\.html)", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.matches[1] == "elsewhere")
                ++elsewhereAsked;
            res.set_content("<html><head><title>" + std::string(req.matches[1]) + "</title></head><body></body></html>", "text/html; charset=utf-8");
        });
        // Held until the test releases it (TearDown does at the latest), so the test sees the
        // download running however long the machine takes.
        s.Get(R"(/held/(\w+)\.html)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::unique_lock lock(mutex);
                // The condition is checked before sleeping and after every wakeup, so a release
                // that came earlier is not missed. The flag is not reset, so once released, later
                // held pages are served at once.
                released.wait(lock, [this] { return release; });
            }
            res.set_content("<html><head><title>" + std::string(req.matches[1]) + "</title></head><body></body></html>", "text/html; charset=utf-8");
        });
        s.Get("/missing.html", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The service's host sending the browser on to another origin (the same server under
        // another host name), and to another page of its own.
        s.Get("/away.html", [this](const httplib::Request&, httplib::Response& res) {
            // Same port, but the host name differs from the one in the server's own address, which
            // is enough to make it another origin.
            res.set_redirect("http://localhost:" + std::to_string(server.port()) + "/page/elsewhere.html");
        });
        s.Get("/moved.html", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page/moved.html", 301); });
        s.Get("/gbk.html", [](const httplib::Request&, httplib::Response& res) {
            // "<title>金币</title>" in GBK.
            res.set_content(std::string("<title>\xBD\xF0\xB1\xD2</title>"), "text/html; charset=GBK");
        });
        // Announces 1,000 bytes, sends 500, waits for the test (TearDown releases it at the latest), then
        // sends the rest.
        s.Get("/slow.html", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called until the announced 1,000 bytes are out. The first call has
            // offset 0 and sends 500 blanks; the next one starts at 500 and blocks until the
            // release.
            res.set_content_provider(1000, "text/html", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write(std::string(500, ' ').data(), 500);
                    return true;
                }
                std::unique_lock lock(mutex);
                released.wait(lock, [this] { return release; });
                // The title element is 19 characters long, so 481 blanks follow it to make exactly
                // the 500 bytes still owed.
                std::string rest = "<title>slow</title>" + std::string(1000 - 500 - 19, ' ');
                sink.write(rest.data(), rest.size());
                return true;
            });
        });
        server.start();
        // The current settings are copied and only the root is replaced, so the other values stay
        // as the base fixture left them.
        auto settings = ServiceSettings::current();
        settings.apiRoot = server.url("/");
        ServiceSettings::setCurrent(settings);
    }
    void TearDown() override
    {
        // Comes first, because a handler still waiting for a held or slow page would otherwise
        // never return and keep its server thread busy.
        releaseSlow();
        ScreenTest::TearDown();
    }
    // The flag changes under the lock, so a handler between its check and its sleep cannot miss
    // the notification. Calling this twice does no harm, which matters because TearDown calls it
    // again after tests that released the pages themselves.
    void releaseSlow()
    {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    std::shared_ptr<WebViewController> open(const std::string& url)
    {
        auto screen = WebViewController::initWithURL(url);
        screen->setTitle("coin mall");
        show(screen);
        return screen;
    }
    bool finished(const WebViewController& screen) { return !screen.webView()->isLoading(); }
    // Both conditions are needed: loading also ends when a download fails, and the previous page
    // keeps its title until the new one is shown.
    bool waitForPage(const WebViewController& screen, const std::string& title)
    {
        return runUntil([&] { return !screen.webView()->isLoading() && screen.webView()->webView()->title() == title; });
    }
    // Puts four button states into one string, for example "back forward reload". Reload and stop
    // should replace each other; if both were visible the text would end in "reloadstop" and match
    // no expectation.
    std::string toolbarState(const WebViewController& screen)
    {
        auto& bar = *screen.toolBar();
        return std::string(bar.backwardButton()->isEnabled() ? "back " : "") + (bar.forwardButton()->isEnabled() ? "forward " : "")
            + (bar.refreshButton()->isHidden() ? "" : "reload") + (bar.stopButton()->isHidden() ? "" : "stop");
    }
    // The coin mall pushed over `root` (shown), its page asking to exchange product 5 and the user
    // agreeing in the alert; none when the page did not load.
    std::shared_ptr<WebViewController> exchangeInMall(const std::shared_ptr<BaseHudViewController>& root)
    {
        show(root);
        auto screen = WebViewController::initWithURL(server.url("/page/mall.html"));
        root->navigationController()->pushViewController(screen, false);
        runPending();
        // The message is sent only if the page arrived, and a message that could not be delivered
        // also ends in null, so callers assert the result before they go on.
        if (!waitForPage(*screen, "mall") || !kit::WebViewBridge::sendFromPage(*screen->webView()->webView(), "ExchangeProduct", { { "product_id", 5 } }))
            return nullptr;
        // If no alert is up, at() throws and the test fails here, where an index would read past
        // the end.
        auto alert = kit::AlertView::visibleAlertViews().at(0);
        alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
        settle();
        return screen;
    }
    // Starts a load the way code does, without a tap on a link. It does not wait, so the caller
    // has to wait for the page or for the end of loading.
    void load(WebViewController& screen, const std::string& path)
    {
        kit::HttpRequest request;
        request.url = server.url(path);
        screen.webView()->loadRequest(request);
    }

    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by the mutex; it goes from false to true once per test.
    bool release = false;
    // Counted on a server thread and read by the test, hence atomic.
    std::atomic<int> elsewhereAsked = 0;
};

TEST_F(WebBrowserTest, TheFirstPageLoadsThroughTheOwnDownloadAndTheBarFillsThenFades)
{
    // The held page keeps the download running, so the stop button can be seen before the release.
    auto screen = open(server.url("/held/first.html"));
    EXPECT_EQ("stop", toolbarState(*screen));
    // Of the screen's 568 points, 64 go to the top and 44 to the tool bar, which leaves 460 for
    // the page. The tool bar starts right below it.
    EXPECT_EQ(kit::Rect(0, 0, 320, 568 - 64 - 44), screen->webView()->frame());
    EXPECT_EQ(kit::Rect(0, 568 - 64 - 44, 320, 44), screen->toolBar()->frame());
    releaseSlow();
    ASSERT_TRUE(waitForPage(*screen, "first"));
    EXPECT_EQ("reload", toolbarState(*screen));
    EXPECT_EQ(1.0, screen->webView()->progressBar()->progress());
    EXPECT_EQ(0, screen->webView()->URLStackPointer());
    EXPECT_FALSE(screen->webView()->canGoBack());
    // Time for the bar to fill and then to fade. The progress had already reached 1 before, so the
    // fade shows in the alpha only.
    advance(0.25 + 0.5);
    EXPECT_EQ(0.0, screen->webView()->progressBar()->alpha());
}

TEST_F(WebBrowserTest, HistoryKeepsTwentyPagesAndDropsForwardEntriesOnANewPage)
{
    auto screen = open(server.url("/page/a.html"));
    ASSERT_TRUE(waitForPage(*screen, "a"));
    load(*screen, "/page/b.html");
    ASSERT_TRUE(waitForPage(*screen, "b"));
    load(*screen, "/page/c.html");
    ASSERT_TRUE(waitForPage(*screen, "c"));
    kit::ViewQuery::tap(*screen->toolBar()->backwardButton());
    ASSERT_TRUE(waitForPage(*screen, "b"));
    kit::ViewQuery::tap(*screen->toolBar()->backwardButton());
    ASSERT_TRUE(waitForPage(*screen, "a"));
    EXPECT_EQ("forward reload", toolbarState(*screen));
    // Going back moves the pointer and leaves the stack as it is: three entries, with the pointer
    // on the first.
    EXPECT_EQ(3u, screen->webView()->URLStack().size());
    // A link to D from A: the forward entries go.
    screen->webView()->webView()->tapLink(server.url("/page/d.html"));
    ASSERT_TRUE(waitForPage(*screen, "d"));
    // The new page is added behind the current entry A and replaces what followed it: A, B, C
    // becomes A, D.
    ASSERT_EQ(2u, screen->webView()->URLStack().size());
    EXPECT_EQ(server.url("/page/a.html"), screen->webView()->URLStack()[0].url);
    EXPECT_EQ(server.url("/page/d.html"), screen->webView()->URLStack()[1].url);
    EXPECT_EQ("back reload", toolbarState(*screen));

    for (int i = 0; i < 20; ++i) {
        load(*screen, "/page/p" + std::to_string(i) + ".html");
        // Waiting for each page lets it finish and take its place in the history before the next
        // load starts.
        ASSERT_TRUE(waitForPage(*screen, "p" + std::to_string(i)));
    }
    EXPECT_EQ(20u, screen->webView()->URLStack().size());
    // The pointer counts from 0, so 19 is the last of twenty entries. It has to move along when
    // entries are dropped at the front.
    EXPECT_EQ(19, screen->webView()->URLStackPointer());
    // A, D and twenty more: the two oldest went.
    EXPECT_EQ(server.url("/page/p0.html"), screen->webView()->URLStack()[0].url);
}

TEST_F(WebBrowserTest, AFailedDownloadShowsTheErrorKeepsThePageAndAddsNoHistory)
{
    auto screen = open(server.url("/page/a.html"));
    ASSERT_TRUE(waitForPage(*screen, "a"));
    load(*screen, "/missing.html");
    // Waiting for a title would not work here, since the failed load is expected to leave the old
    // page and its title in place.
    ASSERT_TRUE(runUntil([&] { return !screen->webView()->isLoading(); }));
    EXPECT_TRUE(screen->hud());
    EXPECT_EQ("a", screen->webView()->webView()->title());
    EXPECT_EQ(1u, screen->webView()->URLStack().size());
    EXPECT_EQ(0, screen->webView()->URLStackPointer());
    EXPECT_EQ("reload", toolbarState(*screen));
}

TEST_F(WebBrowserTest, ProgressFollowsTheBytesAndAStoppedDownloadNeverComesBack)
{
    auto screen = open(server.url("/slow.html"));
    auto& bar = *screen->webView()->progressBar();
    // Waits for the first half of the page: 500 of the announced 1,000 bytes give 0.5. The server
    // holds back the rest, so the value stays there while it is checked.
    ASSERT_TRUE(runUntil([&] { return bar.progress() > 0.4; }));
    EXPECT_NEAR(0.5, bar.progress(), 1e-6);
    kit::ViewQuery::tap(*screen->toolBar()->stopButton());
    EXPECT_EQ(0.0, bar.progress());
    EXPECT_EQ("reload", toolbarState(*screen));
    // The rest of the stopped page arrives at nobody.
    releaseSlow();
    // A fresh load follows the release. If the stopped download were still listened to, its title
    // "slow" or its address could replace the new page.
    load(*screen, "/page/after.html");
    ASSERT_TRUE(waitForPage(*screen, "after"));
    EXPECT_EQ(server.url("/page/after.html"), screen->webView()->webView()->request()->url);
}

TEST_F(WebBrowserTest, APageInAnotherDeclaredEncodingIsConverted)
{
    auto screen = open(server.url("/gbk.html"));
    ASSERT_TRUE(waitForPage(*screen, "金币"));
    struct Case {
        std::string body;
        std::string charset;
        std::string text;
    };
    // The declared charset decides where there is one, and the page's own meta element where there
    // is none. A byte that does not fit, such as FF in UTF-8, becomes the replacement character
    // (EF BF BD) and neither ends the text nor vanishes from it.
    const Case cases[] = {
        { "\xBD\xF0\xB1\xD2", "gbk", "金币" },
        { "<meta charset=\"gb2312\"><p>\xBD\xF0</p>", "", "<meta charset=\"gb2312\"><p>金</p>" },
        { "caf\xE9", "ISO-8859-1", "café" },
        { "ok \xFF", "", "ok \xEF\xBF\xBD" },
        { "ok \xFF", "utf-8", "ok \xEF\xBF\xBD" },
    };
    // The table calls the conversion directly, without a download; the page above has already
    // taken the whole way from the response header to the title.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, WQBProgressWebViewTestApi::textOfBody(kit::Bytes(c.body.begin(), c.body.end()), c.charset)) << c.body;
}

TEST_F(WebBrowserTest, TheBarClampsItsProgressAndSlidesOnlyOnce)
{
    auto shown = std::make_shared<WQBProgressView>(kit::Rect { 0, 0, 200, 40 });
    window->addSubview(shown);
    auto& bar = *shown;
    // The bar keeps its own height of 3 whatever frame it is given; only the width of 200 counts.
    EXPECT_EQ(3.0, bar.frame().size.height);
    bar.setProgress(1.7, false);
    EXPECT_EQ(1.0, bar.progress());
    // 1.7 is cut to 1, so the filled part is as wide as the bar and does not stick out at 340
    // points.
    EXPECT_EQ(200.0, bar.progressView()->frame().size.width);
    bar.setProgress(-0.5, false);
    EXPECT_EQ(0.0, bar.progress());
    bar.slideToProgress(0.95, 10);
    EXPECT_TRUE(WQBProgressViewTestApi(bar).isSliding());
    bar.slideToProgress(0.1, 1);
    // The second slide is ignored while the first one runs. The progress reads as the slide's
    // target, 0.95, although no time has passed.
    EXPECT_NEAR(0.95, bar.progress(), 1e-9);
    bar.setProgress(0.5);
    advance(0);
    // No time has passed on the clock, so the slide of 10 seconds has not run out: setting a
    // progress has ended it.
    EXPECT_FALSE(WQBProgressViewTestApi(bar).isSliding());
}

TEST_F(WebBrowserTest, BridgeMessagesFromTheServicePageReachTheirHandlers)
{
    auto screen = open(server.url("/page/mall.html"));
    ASSERT_TRUE(waitForPage(*screen, "mall"));
    auto& web = *screen->webView()->webView();
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ShowErrorMessage", { { "message", "余额不足" } }));
    EXPECT_TRUE(shows("余额不足"));
    // Gives the notice time to go before the next messages are looked at.
    advance(3);
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "Unknown", { { "a", 1 } }));
    // Two messages have been sent so far and one reply has come back, so the counts below start
    // from 1.
    ASSERT_EQ(1u, web.messagesToPage().size());
    EXPECT_EQ(WebViewController::Acknowledgement, web.messagesToPage()[0]["responseData"]);

    // An exchange: acknowledged at once, confirmed by the user, one at a time.
    transport->on("app/exchange_product", Answer::json(R"({"result":"failure","status":1002,"error":"金币不足"})").after(1));
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", 12 } }));
    // The reply is there before the user has touched the alert, so it confirms the receipt and not
    // the exchange.
    EXPECT_EQ(2u, web.messagesToPage().size());
    auto alerts = kit::AlertView::visibleAlertViews();
    ASSERT_EQ(1u, alerts.size());
    // Product 13 is asked for while the question about 12 is still open; no second alert may
    // appear.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", 13 } }));
    EXPECT_EQ(1u, kit::AlertView::visibleAlertViews().size());
    alerts[0]->tapButtonAtIndex(alerts[0]->firstOtherButtonIndex());
    ASSERT_TRUE(WebViewControllerTestApi(*screen).isExchanging());
    // Product 14 comes while the request for 12 is out, when no alert is visible; it must not
    // bring up a new one.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", 14 } }));
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
    advance(1);
    settle();
    auto calls = transport->calls();
    // Asserted and not merely expected, because the next line dereferences the search result and
    // needs a match to exist. Together they show that one request went out, for product 12.
    ASSERT_EQ(1u, std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.request.url.find("exchange_product") != std::string::npos; }));
    EXPECT_NE(std::string::npos, std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.request.url.find("exchange_product") != std::string::npos; })->request.url.find("product_id=12"));
    EXPECT_FALSE(WebViewControllerTestApi(*screen).isExchanging());
    EXPECT_TRUE(shows("金币不足"));
    // A refused exchange leaves the browser in its navigation controller, unlike a successful one,
    // which closes it.
    EXPECT_TRUE(screen->navigationController());
}

TEST_F(WebBrowserTest, ACancelledConfirmationExchangesNothingAndASessionEndTakesTheSpinnerDown)
{
    auto screen = open(server.url("/page/mall.html"));
    ASSERT_TRUE(waitForPage(*screen, "mall"));
    auto& web = *screen->webView()->webView();
    // The id is a string here and a number in the other tests; both forms lead to the question.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", "7" } }));
    auto alert = kit::AlertView::visibleAlertViews().at(0);
    alert->tapButtonAtIndex(alert->cancelButtonIndex());
    EXPECT_FALSE(WebViewControllerTestApi(*screen).isExchanging());

    // This request is never answered, so only the end of the session can finish the exchange and
    // take the spinner down.
    transport->on("app/exchange_product", Answer::silence());
    // Cancelling must leave the browser ready for another exchange, so the same product is asked
    // for again.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", "7" } }));
    alert = kit::AlertView::visibleAlertViews().at(0);
    alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
    ASSERT_TRUE(screen->hud());
    kit::NotificationCenter::defaultCenter().post(kNotificationLogout);
    advance(1);
    EXPECT_FALSE(WebViewControllerTestApi(*screen).isExchanging());
    EXPECT_FALSE(screen->hud());
}

TEST_F(WebBrowserTest, AConfirmedExchangeReloadsTheAccountTellsTheUserAndCloses)
{
    // Both cases close the browser, since the exchange itself went through. A failed reload of the
    // account only changes the notice.
    struct Case {
        std::string name;
        Answer refresh;
        std::string notice;
    };
    const std::string session = R"({"result":"ok","user_id":"7","username":"someone","coin":40,"access":{"token":"t","secret":"s","expires":1800000000}})";
    const Case cases[] = {
        { "reloaded", Answer::json(session), "兑换成功" },
        { "reload failed", Answer::failure(kit::URLError::TimedOut), "兑换成功，账户刷新失败" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManager::manager().setSession(makeSession("7",
            { { "/username", R"("someone")" }, { "/mobile", "undefined" }, { "/access", R"({"token":"t","secret":"s","expires":1800000000})" } }));
        transport->on("app/exchange_product", Answer::json(R"({"result":"ok"})"));
        transport->on("user", c.refresh);
        auto root = std::make_shared<BaseHudViewController>();
        auto screen = exchangeInMall(root);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(shows(c.notice));
        // The browser stays on top while the notice is up; ten seconds later the root is back on
        // top.
        EXPECT_EQ(static_cast<kit::ViewController*>(screen.get()), root->navigationController()->topViewController());
        advance(10);
        EXPECT_EQ(static_cast<kit::ViewController*>(root.get()), root->navigationController()->topViewController());
        EXPECT_FALSE(WebViewControllerTestApi(*screen).isExchanging());
    }
}

// The account reload after an exchange is the exchange's: it goes out once whether or not the
// browser is still there when the exchange answers.
TEST_F(WebBrowserTest, AnExchangeReloadsTheAccountOnceAlsoWhenTheBrowserIsGone)
{
    for (bool leaves : { false, true }) {
        SCOPED_TRACE(leaves ? "left before the answer" : "still there");
        NetworkManager::manager().setSession(makeSession("7"));
        // Without the delay the answer would arrive while the helper settles, and the browser
        // could not be left before it.
        transport->on("app/exchange_product", Answer::json(R"({"result":"ok"})").after(1));
        auto root = std::make_shared<BaseHudViewController>();
        auto screen = exchangeInMall(root);
        ASSERT_TRUE(screen);
        // The calls of an earlier round may still be in the count, so the test compares with this
        // value and not with 1.
        const size_t renewals = callsTo("/v1/user?");
        if (leaves) {
            root->navigationController()->popViewControllerAnimated(false);
            std::weak_ptr<WebViewController> left = screen;
            screen.reset();
            runPending();
            // Proves that the browser is really gone. If something still held it, this round would
            // only repeat the other one.
            ASSERT_TRUE(left.expired());
        }
        // The answer is due after one second, so 1.5 is past it in both rounds.
        advance(1.5);
        settle();
        EXPECT_EQ(callsTo("/v1/user?"), renewals + 1);
        // The notice is shown by the browser's screen, so it is looked for only in the round where
        // that screen still exists.
        if (!leaves) {
            EXPECT_TRUE(shows(kit::localizedString("exchange_success")));
        }
        advance(3);
        // Lets go of this round's screens before the next one builds its own.
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(WebBrowserTest, MessagesFromOtherPagesAreIgnored)
{
    // The same server under another host name is not the service's page host.
    auto screen = open("http://localhost:" + std::to_string(server.port()) + "/page/elsewhere.html");
    ASSERT_TRUE(waitForPage(*screen, "elsewhere"));
    auto& web = *screen->webView()->webView();
    // Sending succeeds here as well, so the refusal shows only in what does not happen: no notice,
    // no alert and not even an acknowledgement to the page.
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ShowErrorMessage", { { "message", "伪造" } }));
    ASSERT_TRUE(kit::WebViewBridge::sendFromPage(web, "ExchangeProduct", { { "product_id", 1 } }));
    EXPECT_FALSE(shows("伪造"));
    EXPECT_TRUE(kit::AlertView::visibleAlertViews().empty());
    EXPECT_TRUE(web.messagesToPage().empty());
}

TEST_F(WebBrowserTest, ARedirectedPageShowsUnderItsAddressAndOneToAnotherOriginFails)
{
    auto screen = open(server.url("/moved.html"));
    ASSERT_TRUE(waitForPage(*screen, "moved"));
    auto& web = *screen->webView()->webView();
    // Shown under the address it came from, not the one it was asked at.
    ASSERT_TRUE(web.request());
    EXPECT_EQ(server.url("/page/moved.html"), web.request()->url);

    // The service's pages carry the session (the coin mall's address holds the token): a redirect
    // to another origin is not followed, and nothing is asked there.
    load(*screen, "/away.html");
    // Only the end of loading is awaited, because the old page is expected to stay with its title.
    ASSERT_TRUE(runUntil([&] { return !screen->webView()->isLoading(); }));
    EXPECT_TRUE(screen->hud());
    EXPECT_TRUE(shows(kit::localizedString("url_error_redirect_to_other_origin")));
    EXPECT_EQ("moved", web.title());
    EXPECT_EQ(server.url("/page/moved.html"), web.request()->url);
    // The counter sits in the handler of the redirect's target, so 0 means the address was never
    // requested, not merely that its page was not shown.
    EXPECT_EQ(0, elsewhereAsked.load());
}

TEST_F(WebBrowserTest, PageAddressesAndWhichPagesMaySpeak)
{
    std::string root = server.url("/");
    EXPECT_EQ(root + "jingcai_rule.html", WebViewController::rulesPageURL());
    EXPECT_EQ(root + "api/duty.html", WebViewController::privacyPageURL());
    // The token is escaped so that it stays one query value: a bare & would start a new parameter,
    // and a bare + is commonly read as a blank.
    EXPECT_EQ(root + "app/mall?X-APP-TYPE=1&token=a%2Bb%26c%3Dd%20e", WebViewController::mallPageURL("a+b&c=d e"));
    struct Case {
        std::string url;
        bool speaks;
    };
    // Host and port both have to match the service's root: another name for the same machine
    // fails, and so does the right address with port 1. A file address or an empty one has no
    // matching origin.
    const Case cases[] = {
        { root + "app/mall", true },
        { "http://localhost:" + std::to_string(server.port()) + "/app/mall", false },
        { "http://127.0.0.1:1/app/mall", false },
        { "file:///app/mall", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.speaks, WebViewControllerTestApi::isServicePage(c.url)) << c.url;
    auto https = ServiceSettings::current();
    // The root's path is /v1/, yet /app/mall is accepted below: the origin is compared, not the
    // path.
    https.apiRoot = "https://api.example.com/v1/";
    ServiceSettings::setCurrent(https);
    EXPECT_TRUE(WebViewControllerTestApi::isServicePage("https://api.example.com/app/mall?x=1"));
    // Host names ignore case, and 443 is the default port of https, so this is the same origin as
    // the root.
    EXPECT_TRUE(WebViewControllerTestApi::isServicePage("https://API.example.com:443/app/mall"));
    EXPECT_FALSE(WebViewControllerTestApi::isServicePage("https://api.example.com:8443/app/mall"));
    EXPECT_FALSE(WebViewControllerTestApi::isServicePage("http://api.example.com/app/mall"));
    // Giving port 443 explicitly does not make up for the different scheme.
    EXPECT_FALSE(WebViewControllerTestApi::isServicePage("http://api.example.com:443/app/mall"));
    // The whole host name has to match; beginning with the service's name is not enough.
    EXPECT_FALSE(WebViewControllerTestApi::isServicePage("https://api.example.com.evil.test/app/mall"));
    // For a scheme such as javascript or file no browser is created at all; the caller gets null
    // and has to expect it.
    EXPECT_FALSE(WebViewController::initWithURL("javascript:alert(1)"));
    EXPECT_FALSE(WebViewController::initWithURL("file:///etc/passwd"));
}

}
}
