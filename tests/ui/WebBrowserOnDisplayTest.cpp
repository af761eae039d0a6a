// The in-app browser with the page engine on a real display: the ctest entry ui.WebBrowserOnDisplay
// runs these under tests/on-display; without a display they skip.
#include "kit/render/Snapshot.h"
#include "kit/ui/AlertView.h"
#include "kit/web/WebEngine.h"
#include "service/ServiceSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/ViewQuery.h"
#include "tests/ui/WebViewControllerTestApi.h"
#include "ui/WQBProgressWebView.h"
#include "ui/WebViewController.h"

#include <cstdlib>

namespace uitest {
namespace {

// A page of one colour whose script, once the bridge is there, asks the app for both messages.
const char* const MallPage = R"(<!DOCTYPE html><html><head><title>mall</title>
<style>html,body{margin:0;height:100%;background:#12ab34}</style></head><body><script>
function go(){WebViewBridge.send('ShowErrorMessage',{message:'page says hi'});
WebViewBridge.send('ExchangeProduct',{product_id:42},function(r){document.body.style.background=(r==='Message received.'?'#ff00ff':'#000000');});}
if(window.WebViewBridge)go();else document.addEventListener('WebViewBridgeReady',go);
</script></body></html>)";

class WebBrowserOnDisplay : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the page engine needs one (run under tests/on-display)";
        kit::WebEngine::setEnabled(true);
        server.server().Get("/app/mall", [](const httplib::Request&, httplib::Response& res) { res.set_content(MallPage, "text/html"); });
        server.start();
        auto settings = ServiceSettings::current();
        settings.apiRoot = server.url("/");
        ServiceSettings::setCurrent(settings);
    }
    void TearDown() override
    {
        kit::WebEngine::setEnabled(false);
        ScreenTest::TearDown();
    }

    // The colour at a point of the window's snapshot, 0xRRGGBB.
    long colorAt(kit::Point point)
    {
        auto bitmap = kit::Snapshot::bitmapOfView(*window, 1);
        if (bitmap.rgba.empty())
            return -1;
        size_t at = (static_cast<size_t>(point.y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(point.x)) * 4;
        return (long(bitmap.rgba[at]) << 16) | (long(bitmap.rgba[at + 1]) << 8) | long(bitmap.rgba[at + 2]);
    }

    // The colour at a point of the engine's pixels of the page, 0xRRGGBB.
    static long pageColorAt(const WebViewController& screen, kit::Point point)
    {
        auto picture = screen.webView()->webView()->pagePicture();
        if (!picture || !picture->bitmap())
            return -1;
        const auto& bitmap = *picture->bitmap();
        size_t at = (static_cast<size_t>(point.y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(point.x)) * 4;
        return at + 2 < bitmap.rgba.size() ? (long(bitmap.rgba[at]) << 16) | (long(bitmap.rgba[at + 1]) << 8) | long(bitmap.rgba[at + 2]) : -1;
    }

    testsupport::LoopbackServer server;
};

TEST_F(WebBrowserOnDisplay, TheMallPageRendersAndItsScriptReachesBothHandlers)
{
    auto screen = WebViewController::initWithURL(WebViewController::mallPageURL("t0ken"));
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !kit::AlertView::visibleAlertViews().empty() && kit::ViewQuery::findViewWithText(*window, "page says hi"); }, 60));
    ASSERT_TRUE(screen->webView()->webView()->hasEngine());
    // The exchange was acknowledged at once (the page turns magenta) and waits for the user.
    ASSERT_TRUE(runUntil([&] { return pageColorAt(*screen, { 10, 200 }) == 0xFF00FF; }, 60));
    EXPECT_EQ(1u, kit::AlertView::visibleAlertViews().size());
    // Once the user declines and the notice has gone, the page shows in the window's snapshot,
    // below the navigation bar and above the tool bar.
    auto alert = kit::AlertView::visibleAlertViews().at(0);
    alert->tapButtonAtIndex(alert->cancelButtonIndex());
    advance(3);
    EXPECT_EQ(0xFF00FFL, colorAt({ 160, 300 }));
    EXPECT_EQ(0xFF00FFL, colorAt({ 5, 568 - 44 - 5 }));
    EXPECT_FALSE(WebViewControllerTestApi(*screen).isExchanging());
}

}
}
