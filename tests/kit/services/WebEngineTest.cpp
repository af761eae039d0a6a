// The page engine behind WebView, on a real display (the ctest entry kit.WebEngineOnDisplay runs
// these under tests/on-display; without a display they skip).
#include "kit/web/WebEngine.h"
#include "kit/services/WebView.h"
#include "kit/services/WebViewBridge.h"
#include "kit/ui/Image.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace kit;

namespace {

// The colours report what happened. The link paints the top 200 rows blue and the body below is
// red, so in a 480-high view (10, 10) is blue and (10, 400) red. The script sends one message, at
// once if the bridge is already there and otherwise on its ready event, and turns the body yellow
// only when the reply is exactly 'seen'.
const char* const RedPage = R"(<!DOCTYPE html><html><head><title>Red page</title>
<style>html,body{margin:0;height:100%;background:#ff0000}</style></head>
<body><a id="next" href="/second.html" style="display:block;width:100%;height:200px;background:#0000ff"></a>
<script>
function go(){WebViewBridge.send('ShowErrorMessage',{message:'from the page'},function(r){if(r==='seen')document.body.style.background='#ffff00';});}
if(window.WebViewBridge)go();else document.addEventListener('WebViewBridgeReady',go);
</script></body></html>)";

// Keeps the delegate calls in one list, so a test can check their order as well as their content.
struct Recorder : WebViewDelegate {
    std::vector<std::string> log;
    bool shouldStartLoadWithRequest(WebView&, const HttpRequest& request, WebViewNavigationType type) override
    {
        // Only a tapped link is set apart; the other navigation types are logged as "load".
        log.push_back((type == WebViewNavigationType::LinkClicked ? "link " : "load ") + request.url);
        return true;
    }
    void webViewDidFinishLoad(WebView& view) override { log.push_back("finish " + view.title()); }
    void didFailLoadWithError(WebView&, const Error& error) override { log.push_back("fail " + std::to_string(error.code)); }
};

class WebEngineOnDisplay : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        // The base is set up before the display check because TearDown, and with it the base's
        // own, runs after a skip too.
        PlatformTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the page engine needs one (run under tests/on-display)";
        WebEngine::setEnabled(true);
        // Both routes are in place before start(), so no request can arrive ahead of its answer.
        server.server().Get("/red.html", [](const httplib::Request&, httplib::Response& res) { res.set_content(RedPage, "text/html"); });
        server.server().Get("/second.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><head><title>Second</title></head><body style='background:#00ff00'></body></html>", "text/html");
        });
        server.start();
    }
    void TearDown() override
    {
        // The switch belongs to the class, not to one view, so it is turned off again for the
        // tests that follow in the same process.
        WebEngine::setEnabled(false);
        PlatformTest::TearDown();
    }

    // The colour at a point of the page's pixels, as 0xRRGGBB; -1 without pixels.
    static long colorAt(const WebView& view, int x, int y)
    {
        // Reads the picture anew at each call, so runUntil can poll it while the page is still
        // painting. Missing pixels and points past the right or bottom edge give -1, which equals
        // no colour. Callers must pass x and y of zero or more, as only the upper bounds are
        // checked.
        auto picture = view.pagePicture();
        if (!picture || !picture->bitmap() || x >= picture->bitmap()->width || y >= picture->bitmap()->height)
            return -1;
        const auto& rgba = picture->bitmap()->rgba;
        // Four bytes a pixel, row by row: in a picture 320 wide, (10, 400) starts at (400 * 320 +
        // 10) * 4 = 512040.
        size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture->bitmap()->width) + static_cast<size_t>(x)) * 4;
        // Alpha is left out, so bytes 255, 255, 0 give 0xFFFF00.
        return (long(rgba[at]) << 16) | (long(rgba[at + 1]) << 8) | long(rgba[at + 2]);
    }

    testsupport::LoopbackServer server;
};

TEST_F(WebEngineOnDisplay, RendersThePageRunsItsScriptAndCarriesBridgeMessages)
{
    auto web = std::make_shared<WebView>(Rect { 0, 0, 320, 480 });
    auto recorder = std::make_shared<Recorder>();
    std::vector<std::string> handled;
    // The fallback replies "ok", which the page ignores, so a yellow page proves that the named
    // handler answered.
    auto bridge = WebViewBridge::bridgeForWebView(web, recorder, [](const Json&, WebViewBridge::ResponseCallback reply) { reply("ok"); });
    bridge->registerHandler("ShowErrorMessage", [&](const Json& data, WebViewBridge::ResponseCallback reply) {
        handled.push_back(data.value("message", ""));
        reply("seen");
    });
    HttpRequest request;
    request.url = server.url("/red.html");
    web->loadRequest(request);
    ASSERT_TRUE(web->hasEngine());
    // The page's message reaches its handler; the reply reaches the page's callback, which turns
    // the page yellow below the blue link.
    ASSERT_TRUE(runUntil([&] { return !handled.empty() && colorAt(*web, 10, 400) == 0xFFFF00; }, 60));
    EXPECT_EQ(handled, std::vector<std::string> { "from the page" });
    // The link keeps its own background when the body changes, so the top is still blue.
    EXPECT_EQ(0x0000FFL, colorAt(*web, 10, 10));
    // Only the first entry is compared, since "finish" may or may not have followed by now.
    EXPECT_EQ(recorder->log.front(), "load " + server.url("/red.html"));
    ASSERT_TRUE(runUntil([&] { return web->title() == "Red page"; }, 10));

    // A tap on the link is offered as a tapped link and loads the next page.
    recorder->log.clear();
    // The click is made by script inside the page; its href "/second.html" is resolved against the
    // server's address.
    web->stringByEvaluatingJavaScriptFromString("document.getElementById('next').click()");
    // (The engine may tell the title a little after the page has finished.)
    ASSERT_TRUE(runUntil([&] { return colorAt(*web, 10, 400) == 0x00FF00 && web->title() == "Second"; }, 60));
    // front() on an empty vector is undefined, so the test must stop here if nothing was logged.
    ASSERT_FALSE(recorder->log.empty());
    EXPECT_EQ(recorder->log.front(), "link " + server.url("/second.html"));
}

TEST_F(WebEngineOnDisplay, AMessageFromAPageTheFilterRefusesReachesNoHandler)
{
    auto web = std::make_shared<WebView>(Rect { 0, 0, 320, 480 });
    auto recorder = std::make_shared<Recorder>();
    // asked shows that the message got as far as the filter; without it, zeros in the other two
    // could also mean that the page never sent anything.
    int handled = 0, fallbacks = 0, asked = 0;
    auto bridge = WebViewBridge::bridgeForWebView(web, recorder, [&](const Json&, WebViewBridge::ResponseCallback) { ++fallbacks; });
    bridge->registerHandler("ShowErrorMessage", [&](const Json&, WebViewBridge::ResponseCallback) { ++handled; });
    std::string askedFor;
    // The page is loaded under the loopback server's address, so the prefix test is false and the
    // message is refused. The address is kept to be compared below.
    bridge->setMessageFilter([&](const std::string& pageURL) {
        ++asked;
        askedFor = pageURL;
        return pageURL.starts_with("https://pages.example.invalid/");
    });
    web->loadHTMLString(RedPage, server.url("/red.html"));
    // Red at (10, 400) shows both that the page was painted and that its callback did not get
    // 'seen'.
    ASSERT_TRUE(runUntil([&] { return asked == 1 && colorAt(*web, 10, 400) == 0xFF0000; }, 60));
    EXPECT_EQ(server.url("/red.html"), askedFor);
    EXPECT_EQ(0, handled);
    EXPECT_EQ(0, fallbacks);
}

}
