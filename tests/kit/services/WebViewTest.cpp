/*
 * Drives a WebView and its WebViewBridge step by step, with the test playing the parts of host and
 * page. Loads writes the delegate calls into a log, and take() hands that log over and empties it,
 * so the next check sees only later calls. A load asks the delegate and starts inside the call
 * that requests it; its end comes from runPending() or finishLoading(). The bridge test uses a
 * receiver of its own and sends messages as the page would, then reads the replies queued for the
 * page.
 */
#include "kit/services/WebView.h"
#include "kit/services/WebViewBridge.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using kit::WebView;

namespace {

// Turns a navigation type into the word used in the log. Whatever the four cases do not name
// becomes "form".
std::string typeName(kit::WebViewNavigationType t)
{
    switch (t) {
    case kit::WebViewNavigationType::LinkClicked:
        return "link";
    case kit::WebViewNavigationType::BackForward:
        return "backforward";
    case kit::WebViewNavigationType::Reload:
        return "reload";
    case kit::WebViewNavigationType::Other:
        return "other";
    default:
        return "form";
    }
}

// Records the delegate calls as short lines and can turn down one address, compared in full with
// refuse.
class Loads : public kit::WebViewDelegate {
public:
    std::vector<std::string> log;
    std::string refuse;
    bool shouldStartLoadWithRequest(WebView&, const kit::HttpRequest& r, kit::WebViewNavigationType t) override
    {
        // Logged before the decision, so a refused request still leaves its "should" line, with no
        // "start" after it.
        log.push_back("should " + typeName(t) + " " + r.url);
        return r.url != refuse;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView& w) override { log.push_back("finish " + w.title()); }
    void didFailLoadWithError(WebView&, const kit::Error& e) override { log.push_back("fail " + std::to_string(e.code)); }
};

class WebViewTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        web = std::make_shared<WebView>(kit::Rect { 0, 0, 320, 400 });
        // The fixture holds loads itself, so the delegate lives as long as the test, however the
        // view refers to it.
        web->setDelegate(loads);
        window->addSubview(web);
    }
    std::vector<std::string> take()
    {
        auto out = std::move(loads->log);
        // A moved-from vector has an unspecified content; clear() makes it surely empty for the
        // next calls.
        loads->log.clear();
        return out;
    }

    std::shared_ptr<Loads> loads = std::make_shared<Loads>();
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, PagesLoadThroughTheDelegateAndKeepAHistory)
{
    // The title is written awkwardly on purpose: an upper-case tag, blanks around it and an
    // entity. It must come out as "Mall & Shop".
    web->loadHTMLString("<html><head><TITLE> Mall &amp; Shop </TITLE></head></html>", "https://m.example.invalid/app/mall");
    EXPECT_TRUE(web->isLoading());
    // No runPending() has happened yet: the question and the start come from within
    // loadHTMLString, the finish only on a later turn.
    EXPECT_EQ(take(), (std::vector<std::string> { "should other https://m.example.invalid/app/mall", "start" }));
    runPending();
    EXPECT_EQ(take(), (std::vector<std::string> { "finish Mall & Shop" }));
    EXPECT_FALSE(web->isLoading());

    // A request waits for its content, which the test (or the host) gives.
    kit::HttpRequest rules;
    rules.url = "https://m.example.invalid/rules.html";
    web->loadRequest(rules);
    // With no provider set, turning the loop brings no content, so the load stays open until
    // finishLoading supplies it.
    runPending();
    EXPECT_TRUE(web->isLoading());
    web->finishLoading("<title>Rules</title>");
    // "finish Rules" is there without another runPending(): finishLoading completes the load
    // before it returns.
    EXPECT_EQ(take(), (std::vector<std::string> { "should other https://m.example.invalid/rules.html", "start", "finish Rules" }));
    EXPECT_TRUE(web->canGoBack());

    // Back shows the first page again as a back-forward load; a refused link loads nothing.
    web->goBack();
    runPending();
    // The first page came from a string, yet its title is back without anyone supplying the
    // content again, so the history must be able to restore it.
    EXPECT_EQ(take(), (std::vector<std::string> { "should backforward https://m.example.invalid/app/mall", "start", "finish Mall & Shop" }));
    EXPECT_TRUE(web->canGoForward());
    loads->refuse = "https://elsewhere.invalid/";
    web->tapLink("https://elsewhere.invalid/");
    // One line only: a refusal leaves no "start", and no failure is reported.
    EXPECT_EQ(take(), (std::vector<std::string> { "should link https://elsewhere.invalid/" }));
    EXPECT_FALSE(web->isLoading());

    // A provider answers requests on the next turn; one without content fails.
    web->setContentProvider([](const kit::HttpRequest& r) -> std::optional<std::string> {
        if (r.url.ends_with("missing"))
            return std::nullopt;
        return "<title>" + r.url + "</title>";
    });
    web->tapLink("https://m.example.invalid/next");
    runPending();
    // Only the last line matters here; the log also holds this load's "should" and "start".
    EXPECT_EQ(take().back(), "finish https://m.example.invalid/next");
    EXPECT_FALSE(web->canGoForward()); // a new page drops the pages ahead
    web->tapLink("https://m.example.invalid/missing");
    runPending();
    EXPECT_EQ(take().back(), "fail -1008");

    // Stopping drops the load under way without a word.
    web->reload();
    web->stopLoading();
    runPending();
    // The reload asks for ".../next" and not for ".../missing": the failed load did not become the
    // current page.
    EXPECT_EQ(take(), (std::vector<std::string> { "should reload https://m.example.invalid/next", "start" }));
    EXPECT_FALSE(web->isLoading());
}

// Adds nothing to Loads; the bridge's receiver has a log separate from the fixture's.
class Receiver : public Loads { };

TEST_F(WebViewTest, TheBridgeCarriesPageMessagesToHandlersAndRepliesBack)
{
    auto receiver = std::make_shared<Receiver>();
    std::vector<std::string> handled;
    // The bridge stands between the view and the receiver: it passes ordinary load calls on, as
    // the log below shows, and keeps the page's message signals to itself. The last argument
    // serves messages whose handler name is not registered.
    auto bridge = kit::WebViewBridge::bridgeForWebView(web, receiver, [&](const kit::Json& data, kit::WebViewBridge::ResponseCallback reply) {
        handled.push_back("default " + data.dump());
        reply("ok");
    });
    // This handler takes no part in replying, which is why three handled messages later leave two
    // replies.
    bridge->registerHandler("ShowErrorMessage", [&](const kit::Json& data, kit::WebViewBridge::ResponseCallback) { handled.push_back("error " + data.value("message", "")); });
    bridge->registerHandler("ExchangeProduct", [&](const kit::Json& data, kit::WebViewBridge::ResponseCallback reply) {
        handled.push_back("exchange " + data["product_id"].dump());
        reply("received");
    });

    // Before the page has the bridge's script it cannot send.
    EXPECT_FALSE(kit::WebViewBridge::sendFromPage(*web, "ShowErrorMessage", { { "message", "x" } }));
    web->loadHTMLString("<title>Mall</title>", "https://m.example.invalid/app/mall");
    runPending();
    EXPECT_EQ(receiver->log, (std::vector<std::string> { "should other https://m.example.invalid/app/mall", "start", "finish Mall" }));
    EXPECT_TRUE(web->pageHasScript(kit::WebViewBridge::ScriptName));

    // Emptied so that the check after the messages covers only what they caused.
    receiver->log.clear();
    EXPECT_TRUE(kit::WebViewBridge::sendFromPage(*web, "ShowErrorMessage", { { "message", "余额不足" } }));
    EXPECT_TRUE(kit::WebViewBridge::sendFromPage(*web, "ExchangeProduct", { { "product_id", 12 } }));
    // No handler has this name, so the message goes to the default one, with its data unchanged:
    // {"a":1}.
    EXPECT_TRUE(kit::WebViewBridge::sendFromPage(*web, "Unknown", { { "a", 1 } }));
    // A message that is not an object is dropped.
    web->queuePageMessage("garbage");
    // Queueing alone delivers nothing; this navigation is the signal on which the bridge collects
    // the queue.
    web->navigateFromPage("kxbridge://message");
    EXPECT_EQ(handled, (std::vector<std::string> { "error 余额不足", "exchange 12", "default {\"a\":1}" }));
    // The page's signals never reach the receiver, nor load anything.
    EXPECT_TRUE(receiver->log.empty());
    EXPECT_FALSE(web->isLoading());
    // Replies stand in the order of the messages: "ExchangeProduct" first, then the default
    // handler's "ok".
    ASSERT_EQ(web->messagesToPage().size(), 2u);
    EXPECT_EQ(web->messagesToPage()[0]["responseData"], "received");
    EXPECT_EQ(web->messagesToPage()[1]["responseData"], "ok");
    // Differing ids let the page match each reply to the callback waiting for it.
    EXPECT_NE(web->messagesToPage()[0]["responseId"], web->messagesToPage()[1]["responseId"]);

    // A new page gets the script again once it has loaded; messages left in the old page are gone.
    web->queuePageMessage({ { "handlerName", "ShowErrorMessage" }, { "data", { { "message", "old" } } } });
    web->loadHTMLString("<p>next</p>", std::nullopt);
    runPending();
    EXPECT_TRUE(web->pageHasScript(kit::WebViewBridge::ScriptName));
    EXPECT_TRUE(web->takePageMessages().empty());
}

}
