/*
 * Shows a web page above a tool bar and carries out what the page asks of the app. The buttons
 * drive WQBProgressWebView, whose delegate calls lead back to updateTabBarStatus. Page messages
 * that pass isServicePage reach showErrorMessage or exchangeProduct. An exchange goes from None
 * through Confirming to Running, and m_exchangeSerial tells its answers from late ones.
 * viewDidLoad has to come before viewWillAppear, because the bridge is built on the web view made
 * there.
 */
#include "ui/WebViewController.h"

#include "kit/base/Localization.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/HttpOperation.h"
#include "kit/net/URL.h"
#include "kit/ui/Button.h"
#include "kit/ui/Control.h"
#include "kit/ui/MemberAction.h"
#include "service/ServiceNotifications.h"
#include "service/ServiceSettings.h"
#include "service/requests/ReqExchangeProduct.h"
#include "ui/WebViewToolBar.h"

#include <nlohmann/json.hpp>

namespace {

// The service's pages, on its page host.
constexpr const char* RulesPagePath = "jingcai_rule.html";
constexpr const char* PrivacyPagePath = "api/duty.html";
constexpr const char* MallPagePath = "app/mall";
// The placeholders are filled from left to right with the page, the app type and the token.
constexpr const char* MallPageFormat = "%@?X-APP-TYPE=%@&token=%@";
constexpr const char* AppType = "1";

std::optional<kit::URL> servicePageRoot()
{
    auto api = kit::URL::parse(ServiceSettings::current().apiRoot);
    if (!api)
        return std::nullopt;
    // Resolving "/" keeps the API root's scheme, host and port and drops its path. The result ends
    // in a slash, which is why the page paths above start without one.
    return kit::URL::resolve("/", *api);
}

}

std::shared_ptr<WebViewController> WebViewController::initWithURL(const std::string& url)
{
    auto parsed = kit::URL::parse(url);
    // Relative addresses and other schemes give null, so a caller has to check the result before
    // showing the screen.
    if (!parsed || (parsed->scheme() != "https" && parsed->scheme() != "http"))
        return nullptr;
    return std::make_shared<WebViewController>(url);
}

WebViewController::WebViewController(std::string url)
    : m_URL(std::move(url))
{
}

std::string WebViewController::rulesPageURL()
{
    auto root = servicePageRoot();
    // Empty when the configured API root does not parse; the other page addresses do the same.
    return root ? root->absoluteString() + RulesPagePath : std::string();
}

std::string WebViewController::privacyPageURL()
{
    auto root = servicePageRoot();
    return root ? root->absoluteString() + PrivacyPagePath : std::string();
}

std::string WebViewController::mallPageURL(const std::string& token)
{
    auto root = servicePageRoot();
    if (!root)
        return {};
    // The token goes into the query percent-encoded, so that no character of it can end the value.
    std::string page = root->absoluteString() + MallPagePath;
    std::string url = MallPageFormat;
    // Each call fills the first placeholder still left, so the order of the three calls below must
    // match the format.
    auto replace = [&url](const std::string& value) {
        if (auto at = url.find("%@"); at != std::string::npos)
            url.replace(at, 2, value);
    };
    replace(page);
    replace(AppType);
    replace(kit::percentEscape(token, kit::EscapeRole::Value));
    return url;
}

bool WebViewController::isServicePage(const std::string& pageURL)
{
    auto page = kit::URL::parse(pageURL);
    // Worked out anew on each call, so a changed API root counts from the next message on.
    auto service = servicePageRoot();
    if (!page || !service)
        return false;
    // The service's own origin: scheme, host and port alike.
    if (page->scheme() != service->scheme() || page->host() != service->host() || page->port() != service->port())
        return false;
    // Plain http only where the service itself runs on this machine's loopback.
    return page->scheme() == "https" || (page->scheme() == "http" && page->isLoopback());
}

void WebViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<WebViewController>();
    m_webView = WQBProgressWebView::create(view()->bounds());
    m_webView->setDelegate(std::static_pointer_cast<WQBProgressWebViewDelegate>(self));
    view()->addSubview(m_webView);
    kit::HttpRequest request;
    request.url = m_URL;
    m_webView->loadRequest(request);
    m_webView->webView()->setScalesPageToFit(true);

    m_toolBar = std::make_shared<WebViewToolBar>();
    m_toolBar->backwardButton()->addTarget(self, KIT_ACTION(&WebViewController::backwardAction), kit::ControlEventTouchUpInside);
    m_toolBar->forwardButton()->addTarget(self, KIT_ACTION(&WebViewController::forwardAction), kit::ControlEventTouchUpInside);
    m_toolBar->refreshButton()->addTarget(self, KIT_ACTION(&WebViewController::refreshAction), kit::ControlEventTouchUpInside);
    m_toolBar->stopButton()->addTarget(self, KIT_ACTION(&WebViewController::stopAction), kit::ControlEventTouchUpInside);
    view()->addSubview(m_toolBar);
    updateTabBarStatus();

    // Held weakly, so that the observer does not keep a closed screen alive.
    std::weak_ptr<WebViewController> weakSelf = sharedAs<WebViewController>();
    observeNotification(kNotificationLogout, [weakSelf](const kit::Notification&) {
        auto screen = weakSelf.lock();
        // Without an exchange the HUD is left alone, as it may be showing something else. A logout
        // while the alert is open also ends the exchange, and clickedButtonAtIndex then finds None
        // and starts nothing.
        if (screen && screen->m_exchange != ExchangeState::None) {
            // The account reload of a session that ended never answers: nothing more will come.
            screen->endExchange();
            screen->hideHud();
        }
    });
}

void WebViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    // The view can appear many times, but the bridge and its handlers are set up once.
    if (m_bridge)
        return;
    std::weak_ptr<WebViewController> weakSelf = sharedAs<WebViewController>();
    // The progress web view is passed along as the receiver of the inner view's delegate calls,
    // because its downloads are started and ended by them.
    m_bridge = kit::WebViewBridge::bridgeForWebView(m_webView->webView(), std::static_pointer_cast<kit::WebViewDelegate>(m_webView),
        [](const kit::Json&, const kit::WebViewBridge::ResponseCallback& reply) { reply(Acknowledgement); });
    // The handlers below can spend coins and show text in the app's own HUD, so only messages from
    // the service's own pages get through to them.
    m_bridge->setMessageFilter([](const std::string& pageURL) { return isServicePage(pageURL); });
    m_bridge->registerHandler("ShowErrorMessage", [weakSelf](const kit::Json& data, const kit::WebViewBridge::ResponseCallback&) {
        if (auto screen = weakSelf.lock())
            screen->showErrorMessage(data);
    });
    m_bridge->registerHandler("ExchangeProduct", [weakSelf](const kit::Json& data, const kit::WebViewBridge::ResponseCallback& reply) {
        if (auto screen = weakSelf.lock())
            screen->exchangeProduct(data, reply);
    });
}

void WebViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    kit::Size size = view()->bounds().size;
    m_webView->setFrame({ 0, 0, size.width, size.height - WebViewToolBar::Height });
    m_toolBar->setFrame({ 0, size.height - WebViewToolBar::Height, size.width, WebViewToolBar::Height });
    // Lays out at once, so the inner view and the progress bar take the new size in this same
    // pass.
    m_webView->setNeedsLayout();
    m_webView->layoutIfNeeded();
}

void WebViewController::backwardAction(kit::Control*)
{
    m_webView->goBack();
    // goBack changes the history position and the loading state itself, so the buttons are brought
    // up to date here as well as in the delegate calls.
    updateTabBarStatus();
}

void WebViewController::forwardAction(kit::Control*)
{
    m_webView->goForward();
    updateTabBarStatus();
}

void WebViewController::refreshAction(kit::Control*)
{
    m_webView->reload();
    updateTabBarStatus();
}

void WebViewController::stopAction(kit::Control*)
{
    m_webView->stopLoading();
    updateTabBarStatus();
}

void WebViewController::updateTabBarStatus()
{
    // The first download starts before the bar is built; the bar catches up when it is.
    if (!m_toolBar)
        return;
    m_toolBar->backwardButton()->setEnabled(m_webView->canGoBack());
    m_toolBar->forwardButton()->setEnabled(m_webView->canGoForward());
    bool loading = m_webView->isLoading();
    // Refresh and stop take turns: exactly one of them is visible at any time.
    m_toolBar->refreshButton()->setHidden(loading);
    m_toolBar->stopButton()->setHidden(!loading);
}

void WebViewController::webViewDidStartLoad(WQBProgressWebView&)
{
    updateTabBarStatus();
}

void WebViewController::webViewDidFinishLoad(WQBProgressWebView&)
{
    updateTabBarStatus();
}

void WebViewController::didFailLoadWithError(WQBProgressWebView&, const kit::Error& error)
{
    // The bar follows a failed download too: it must not keep offering to stop a load that ended.
    updateTabBarStatus();
    // A cancelled download is no error to the user, so it updates the buttons but shows no
    // message.
    if (error.domain == kit::URLErrorDomain && error.code == static_cast<long>(kit::URLError::Cancelled))
        return;
    sharedHudWithErrorText(error.message, [] {});
}

void WebViewController::showErrorMessage(const kit::Json& data)
{
    // find is asked only of an object; any other data, like a missing or non-string message, is
    // dropped without a word.
    auto message = data.is_object() ? data.find("message") : data.end();
    if (!data.is_object() || message == data.end() || !message->is_string())
        return;
    sharedHudWithErrorText(message->get<std::string>(), [] {});
}

void WebViewController::exchangeProduct(const kit::Json& data, const kit::WebViewBridge::ResponseCallback& reply)
{
    // Answers before any check, so the page gets its reply even when the message is ignored. The
    // reply says nothing about the outcome of the exchange.
    reply(Acknowledgement);
    // One exchange at a time: a message that arrives while another is being confirmed or is
    // running is dropped, so repeated messages cannot stack alerts or requests.
    if (m_exchange != ExchangeState::None)
        return;
    std::string productId;
    if (data.is_object()) {
        if (auto id = data.find("product_id"); id != data.end()) {
            // The id may come as text or as a whole number: "42" and 42 both become "42". A
            // fraction, null or another type leaves it empty, and the exchange does not start.
            if (id->is_string())
                productId = id->get<std::string>();
            else if (id->is_number_integer())
                productId = std::to_string(id->get<long long>());
        }
    }
    if (productId.empty())
        return;
    // The page cannot spend the user's coins on its own: the user confirms here, natively.
    m_exchange = ExchangeState::Confirming;
    // Kept until the alert is answered, so that what the user confirms is the product asked for
    // when the alert came up.
    m_pendingProductId = productId;
    m_confirmAlert = std::make_shared<kit::AlertView>(std::nullopt, kit::localizedString("exchange_confirm"),
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<WebViewController>()), kit::localizedString("cancel"),
        std::vector<std::string> { kit::localizedString("done") });
    m_confirmAlert->show();
}

void WebViewController::clickedButtonAtIndex(kit::AlertView& alert, long buttonIndex)
{
    // Only the alert of the pending exchange counts; a click reported for another one must not
    // start it.
    if (&alert != m_confirmAlert.get())
        return;
    m_confirmAlert.reset();
    // Cancelling returns to None so that the page may ask again. The second test catches a
    // confirmation that comes after a logout has already ended the exchange.
    if (buttonIndex == alert.cancelButtonIndex() || m_exchange != ExchangeState::Confirming) {
        if (m_exchange == ExchangeState::Confirming)
            m_exchange = ExchangeState::None;
        return;
    }
    startExchange(m_pendingProductId);
}

void WebViewController::startExchange(const std::string& productId)
{
    m_exchange = ExchangeState::Running;
    // The number is captured by the handlers to recognise their own exchange. If exchange 1 is
    // ended by a logout, endExchange raises the serial to 2, a late answer carrying 1 is ignored,
    // and the next exchange gets 3.
    uint64_t exchange = ++m_exchangeSerial;
    auto request = std::make_shared<ReqExchangeProduct>();
    request->setProductId(productId);
    // A user action: the exchange holds the screen weakly (a screen that is left hears nothing; the
    // account reload after it is the request's).
    std::weak_ptr<WebViewController> weakSelf = sharedAs<WebViewController>();
    // The success handler keeps the request as well, because exchangeDidSucceed goes on to use it
    // for whenSessionRenewed.
    m_exchangeOperation = request->request(
        [weakSelf, exchange, request](const std::shared_ptr<kit::HttpOperation>&) {
            if (auto self = weakSelf.lock())
                self->exchangeDidSucceed(exchange, *request);
        },
        [weakSelf, exchange](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            auto self = weakSelf.lock();
            if (!self || exchange != self->m_exchangeSerial || self->m_exchange != ExchangeState::Running)
                return;
            // The exchange is closed before the message is shown, so the page can ask for a new
            // one while the error is still on screen.
            self->endExchange();
            self->sharedHudWithError(outcome, [] {});
        });
    // This spinner is replaced by the result's text, or hidden by the logout handler if no result
    // can come any more.
    sharedHudWithMode(kit::ProgressHudMode::Indeterminate);
}

void WebViewController::exchangeDidSucceed(uint64_t exchange, ReqExchangeProduct& request)
{
    // The exchange may have ended before this answer arrived; its spinner is then gone, and
    // nothing may be shown for it.
    if (exchange != m_exchangeSerial || m_exchange != ExchangeState::Running)
        return;
    // The request has asked for the account reload; the spinner stays until it has ended. Its end
    // may never come (the session ends meanwhile), so the wait holds the screen weakly.
    std::weak_ptr<WebViewController> weakSelf = sharedAs<WebViewController>();
    request.whenSessionRenewed([weakSelf, exchange](bool renewed) {
        auto self = weakSelf.lock();
        // Checked again, because a logout can end the exchange between the server's answer and the
        // end of the reload.
        if (!self || exchange != self->m_exchangeSerial || self->m_exchange != ExchangeState::Running)
            return;
        self->endExchange();
        // The exchange has succeeded in both cases; renewed only picks the text, and the callback
        // leaves the screen either way.
        self->sharedHudWithErrorText(kit::localizedString(renewed ? "exchange_success" : "exchange_success_refresh_failed"), [weakSelf] {
            if (auto screen = weakSelf.lock())
                screen->navigationBackAction(nullptr);
        });
    });
}

void WebViewController::endExchange()
{
    m_exchange = ExchangeState::None;
    // State and serial change before the cancel below, so a failure handler that it triggers fails
    // its checks and shows no error.
    ++m_exchangeSerial;
    // A call still open (the session ended under it) is cancelled, which releases its handlers.
    if (auto operation = std::move(m_exchangeOperation))
        operation->cancel();
}
