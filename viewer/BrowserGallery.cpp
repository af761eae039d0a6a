/*
 * Registers three browser screens in the screen viewer and feeds them sample pages instead of the
 * network. A registered maker installs SamplePageTransport as the web view's page transport,
 * creates the web screen for its address and pushes it onto a navigation stack. The transport then
 * picks a page by looking for known words in the requested address and answers from a background
 * queue.
 */
#include "viewer/BrowserGallery.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/net/HttpTransport.h"
#include "kit/render/ScreenViewer.h"
#include "ui/BaseNavigationController.h"
#include "ui/WQBProgressWebView.h"
#include "ui/WebViewController.h"
#include "viewer/GalleryScreen.h"

#include <atomic>

namespace {

const char* const PageStyle = R"(<meta name="viewport" content="width=device-width">
<style>
body{margin:0;font-family:'Noto Sans CJK SC',sans-serif;background:#f4f4f4;color:#393b3c}
p{margin:12px 16px;font-size:14px;line-height:1.6}
.item{display:flex;align-items:center;margin:10px 12px;padding:12px;background:#fff;border-radius:6px}
.icon{width:48px;height:48px;border-radius:24px;background:#f9c716;margin-right:12px}
.name{flex:1;font-size:15px}.price{font-size:13px;color:#e0533a;margin-top:4px}
button{border:0;border-radius:4px;padding:8px 12px;font-size:14px;color:#fff;background:#10af80}
</style>)";

// The body goes in as ready HTML, so callers bring their own tags.
std::string page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>" + PageStyle + "</head><body>" + body + "</body></html>";
}

std::string mallPage()
{
    std::string items;
    const char* names[] = { "VIP 月卡", "竞猜加倍卡", "球队头像框", "金币礼包" };
    const int prices[] = { 300, 120, 80, 50 };
    // Names and prices pair up by index, so both arrays and this bound change together. Product
    // ids count from 1: the second item costs 120 and calls exchange(2). The script does nothing
    // when the page has no WebViewBridge.
    for (int i = 0; i < 4; ++i)
        items += "<div class=\"item\"><div class=\"icon\"></div><div class=\"name\">" + std::string(names[i]) + "<div class=\"price\">" + std::to_string(prices[i])
            + " 金币</div></div><button onclick=\"exchange(" + std::to_string(i + 1) + ")\">兑换</button></div>";
    return page("金币商城", "<p>我的金币：860</p>" + items + "<script>function exchange(id){if(window.WebViewBridge)WebViewBridge.send('ExchangeProduct',{product_id:id},function(){});}</script>");
}

// Answers every page request with the sample page for its path, from a background queue (never
// from inside start(), as transports do).
class SamplePageTransport final : public kit::HttpTransport {
public:
    std::shared_ptr<kit::TransportTask> start(kit::HttpRequest request, Callbacks callbacks) override
    {
        auto task = std::make_shared<Task>();
        // The block holds its own reference to the task, so the cancelled flag stays readable even
        // if the caller drops the returned one.
        kit::DispatchQueue::global().async([task, request = std::move(request), callbacks = std::move(callbacks)] {
            // The flag is read once, before the page is built; a later cancel no longer changes
            // the answer. Either way the completion is called exactly once.
            if (task->cancelled) {
                callbacks.completion(kit::Error::url(kit::URLError::Cancelled));
                return;
            }
            std::string body;
            // The words are searched in the whole address, and the first match wins. Any address
            // without one of them gets the mall page.
            if (request.url.find("jingcai_rule") != std::string::npos)
                body = page("竞猜规则", "<p>1. 每场比赛可竞猜一次，开赛后不可修改。</p><p>2. 猜中按赔率获得金币，未猜中不返还。</p><p>3. 比赛取消或延期超过 36 小时，退还全部金币。</p>");
            else if (request.url.find("duty") != std::string::npos)
                body = page("服务协议", "<p>欢迎使用 Kaxolin。使用本应用即表示您同意本协议。</p><p>我们只收集提供服务所必需的信息，不会向第三方出售您的个人信息。</p>");
            else
                body = mallPage();
            kit::HttpAnswer answer;
            answer.response.url = request.url;
            answer.response.statusCode = 200;
            answer.response.headers.set("Content-Type", std::string("text/html; charset=utf-8"));
            answer.body = kit::Bytes(body.begin(), body.end());
            // Progress is optional and reported once, with the full size as both numbers. The
            // completion is called without such a check, so a request must bring one.
            if (callbacks.progress)
                callbacks.progress(static_cast<int64_t>(answer.body.size()), static_cast<int64_t>(answer.body.size()));
            callbacks.completion(std::move(answer));
        });
        return task;
    }

private:
    struct Task final : kit::TransportTask {
        // Atomic because the caller may cancel on one thread while the block reads the flag on
        // another.
        std::atomic<bool> cancelled = false;
        void cancel() override { cancelled = true; }
    };
};

// The browser as the app opens it: pushed onto the stack of the screen that opens it, so it shows
// its back button. (The pages carry no heading: the navigation bar shows the title.)
kit::ScreenViewer::ScreenMaker browser(std::string (*address)(), const char* title)
{
    // The address is built when the screen is made, not when it is registered. The title is kept
    // as a bare pointer, so it must outlive the maker, as string literals do.
    return [address, title] {
        // Set before the screen is created, so that its first page request already finds the
        // sample transport.
        WQBProgressWebView::setPageTransport(std::make_shared<SamplePageTransport>());
        auto screen = WebViewController::initWithURL(address());
        screen->setTitle(std::string(title));
        auto opener = std::make_shared<GalleryScreen>(kit::localizedString("settings"), [](GalleryScreen&) {});
        auto navigation = std::make_shared<BaseNavigationController>(opener);
        navigation->pushViewController(screen, false);
        return navigation;
    };
}

// Wraps mallPageURL, which needs an argument, into the plain function that browser() takes. The
// sample value contains "+" and "/", characters with a meaning of their own in addresses.
std::string mallAddress()
{
    return WebViewController::mallPageURL("sample+token/1");
}

}

void BrowserGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("browser.mall", browser(mallAddress, "金币商城"));
    viewer.addScreen("browser.rules", browser(WebViewController::rulesPageURL, "竞猜规则"));
    viewer.addScreen("browser.privacy", browser(WebViewController::privacyPageURL, "服务协议与隐私"));
}
