#pragma once

#include "kit/base/Json.h"
#include "kit/services/WebView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kit {

// The page-to-native message bridge of a web view. It becomes the web view's delegate and passes
// every loading event on, unchanged, to a receiver — except the loads by which the page signals
// queued messages (the scheme MessageScheme), which it consumes. It then takes the page's queued
// messages ({"handlerName", "data", "callbackId"}) and calls, on the main thread, the handler
// registered under the name (the default handler when the message names none or an unknown one)
// with the data and a reply callback; a reply goes back into the page as {"responseId",
// "responseData"}. Each time a load finishes and none is pending any more, it puts its page-side
// script (ScriptName) into the page when the page lacks it. A message that is not a JSON object
// is dropped. Main thread.
class WebViewBridge : public WebViewDelegate, public std::enable_shared_from_this<WebViewBridge> {
public:
    static constexpr const char* MessageScheme = "kxbridge";
    static constexpr const char* ScriptName = "WebViewBridge";

    using ResponseCallback = std::function<void(const Json& responseData)>;
    using Handler = std::function<void(const Json& data, ResponseCallback)>;

    static std::shared_ptr<WebViewBridge> bridgeForWebView(const std::shared_ptr<WebView>&, std::weak_ptr<WebViewDelegate> receiver, Handler defaultHandler);

    void registerHandler(const std::string& name, Handler);
    // Decides, by the address of the page that sent it, whether a message is acted on at all; a
    // refused message gets no handler and no reply. Without a filter every message is.
    void setMessageFilter(std::function<bool(const std::string& pageURL)> filter) { m_messageFilter = std::move(filter); }

    // The page's side, for tests and the desktop host: queues a message in the page and signals
    // it. False when the page lacks the bridge's script (then it cannot send).
    static bool sendFromPage(WebView&, const std::string& handlerName, const Json& data);

    bool shouldStartLoadWithRequest(WebView&, const HttpRequest&, WebViewNavigationType) override;
    void webViewDidStartLoad(WebView&) override;
    void webViewDidFinishLoad(WebView&) override;
    void didFailLoadWithError(WebView&, const Error&) override;

private:
    void flushMessages(WebView&);

    std::weak_ptr<WebViewDelegate> m_receiver;
    Handler m_defaultHandler;
    std::function<bool(const std::string&)> m_messageFilter;
    std::map<std::string, Handler> m_handlers;
};

}
