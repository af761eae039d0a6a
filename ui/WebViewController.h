#pragma once

#include "kit/base/Json.h"
#include "kit/services/WebViewBridge.h"
#include "kit/ui/AlertView.h"
#include "ui/BaseHudViewController.h"
#include "ui/WQBProgressWebView.h"

#include <memory>
#include <optional>
#include <string>

class ReqExchangeProduct;
class WebViewToolBar;

// The in-app browser: one of the service's pages under a title its opener sets, in a progress web
// view above a tool bar (back, forward, reload or stop). Through the page bridge the service's pages
// ask the app to show a message ("ShowErrorMessage") or to exchange coins for a product of the
// coin mall ("ExchangeProduct": the user confirms; then the exchange, an account reload so the
// coins are current everywhere, a notice, and the browser closes). The account reload follows the
// exchange's request (ReqExchangeProduct), also when the browser is gone; the browser waits for it
// and says how it went.
//
// Page messages are acted on only while they come from one of the service's own pages: the page's
// address must be on the service's host over https (plain http only where the service itself runs
// on this machine's loopback). One exchange at a time: a second one asked while one runs (or waits
// for the user) is answered but ignored. A session that ends during an exchange takes the spinner
// down and leaves the page as it is.
//
// Lifetime: made with initWithURL and std::make_shared semantics; the request handlers hold the
// screen weakly, so a screen that is left hears nothing of its exchange. Main thread.
class WebViewController : public BaseHudViewController, public WQBProgressWebViewDelegate, public kit::AlertViewDelegate {
public:
    // The reply every page message gets.
    static constexpr const char* Acknowledgement = "Message received.";

    // Null for an address that is not http or https.
    static std::shared_ptr<WebViewController> initWithURL(const std::string& url);

    // The service's pages, on the service's page host (the API root's scheme and host).
    static std::string rulesPageURL();
    static std::string privacyPageURL();
    // The coin mall for a session's token (percent-encoded), with the app type 1.
    static std::string mallPageURL(const std::string& token);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backwardAction(kit::Control*);
    void forwardAction(kit::Control*);
    void refreshAction(kit::Control*);
    void stopAction(kit::Control*);
    void updateTabBarStatus();

    void webViewDidStartLoad(WQBProgressWebView&) override;
    void webViewDidFinishLoad(WQBProgressWebView&) override;
    void didFailLoadWithError(WQBProgressWebView&, const kit::Error&) override;
    void progress(WQBProgressWebView&, double) override { }

    void clickedButtonAtIndex(kit::AlertView&, long buttonIndex) override;

    const std::string& URL() const { return m_URL; }
    const std::shared_ptr<WQBProgressWebView>& webView() const { return m_webView; }
    const std::shared_ptr<WebViewToolBar>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<kit::WebViewBridge>& bridge() const { return m_bridge; }

    // Public for make_shared; use initWithURL.
    explicit WebViewController(std::string url);

private:
    friend class WebViewControllerTestApi;

    // Whether a page at this address may speak to the app through the bridge.
    static bool isServicePage(const std::string& pageURL);

    enum class ExchangeState { None,
        Confirming,
        Running };
    bool isExchanging() const { return m_exchange != ExchangeState::None; }

    void showErrorMessage(const kit::Json& data);
    void exchangeProduct(const kit::Json& data, const kit::WebViewBridge::ResponseCallback& reply);
    void startExchange(const std::string& productId);
    void exchangeDidSucceed(uint64_t exchange, ReqExchangeProduct&);
    void endExchange();

    std::string m_URL;
    std::shared_ptr<WQBProgressWebView> m_webView;
    std::shared_ptr<WebViewToolBar> m_toolBar;
    std::shared_ptr<kit::WebViewBridge> m_bridge;
    ExchangeState m_exchange = ExchangeState::None;
    std::string m_pendingProductId;
    // Names the running exchange, so that the handlers of one the session's end dropped do nothing.
    uint64_t m_exchangeSerial = 0;
    std::shared_ptr<kit::AlertView> m_confirmAlert;
    std::shared_ptr<kit::HttpOperation> m_exchangeOperation; // the exchange call while it is open
};
