#include "kit/services/WebViewBridge.h"

#include "kit/net/URL.h"

#include <nlohmann/json.hpp>

namespace kit {

namespace {
// What the page side runs to queue its messages and signal them; the stand-in page only needs
// its presence.
const char* const PageScript = "window.WebViewBridge={send:function(name,data,callback){/* queued and signalled by a load of kxbridge://message */}};";
}

std::shared_ptr<WebViewBridge> WebViewBridge::bridgeForWebView(const std::shared_ptr<WebView>& webView, std::weak_ptr<WebViewDelegate> receiver, Handler defaultHandler)
{
    auto bridge = std::make_shared<WebViewBridge>();
    bridge->m_receiver = std::move(receiver);
    bridge->m_defaultHandler = std::move(defaultHandler);
    if (webView)
        webView->setDelegate(bridge);
    return bridge;
}

void WebViewBridge::registerHandler(const std::string& name, Handler handler)
{
    m_handlers[name] = std::move(handler);
}

bool WebViewBridge::sendFromPage(WebView& webView, const std::string& handlerName, const Json& data)
{
    if (!webView.pageHasScript(ScriptName))
        return false;
    static unsigned long nextCallback = 1;
    Json message = { { "handlerName", handlerName }, { "data", data }, { "callbackId", "cb_" + std::to_string(nextCallback++) } };
    webView.queuePageMessage(message);
    webView.navigateFromPage(std::string(MessageScheme) + "://message");
    return true;
}

bool WebViewBridge::shouldStartLoadWithRequest(WebView& webView, const HttpRequest& request, WebViewNavigationType type)
{
    if (auto url = URL::parse(request.url); url && url->scheme() == MessageScheme) {
        flushMessages(webView);
        return false;
    }
    if (auto receiver = m_receiver.lock())
        return receiver->shouldStartLoadWithRequest(webView, request, type);
    return true;
}

void WebViewBridge::flushMessages(WebView& webView)
{
    auto keep = shared_from_this();
    std::weak_ptr<View> weakView = webView.weak_from_this();
    for (const auto& message : webView.takePageMessages()) {
        if (!message.is_object())
            continue;
        Json data = message.contains("data") ? message["data"] : Json();
        Handler handler = m_defaultHandler;
        if (auto name = message.find("handlerName"); name != message.end() && name->is_string()) {
            if (auto it = m_handlers.find(name->get<std::string>()); it != m_handlers.end())
                handler = it->second;
        }
        ResponseCallback reply = [](const Json&) {};
        if (auto id = message.find("callbackId"); id != message.end() && id->is_string()) {
            std::string callbackId = id->get<std::string>();
            reply = [weakView, callbackId](const Json& response) {
                if (auto view = std::static_pointer_cast<WebView>(weakView.lock()))
                    view->deliverToPage({ { "responseId", callbackId }, { "responseData", response } });
            };
        }
        if (handler)
            handler(data, reply);
    }
}

void WebViewBridge::webViewDidStartLoad(WebView& webView)
{
    if (auto receiver = m_receiver.lock())
        receiver->webViewDidStartLoad(webView);
}

void WebViewBridge::webViewDidFinishLoad(WebView& webView)
{
    if (!webView.isLoading() && !webView.pageHasScript(ScriptName))
        webView.injectScript(ScriptName, PageScript);
    if (auto receiver = m_receiver.lock())
        receiver->webViewDidFinishLoad(webView);
}

void WebViewBridge::didFailLoadWithError(WebView& webView, const Error& error)
{
    if (auto receiver = m_receiver.lock())
        receiver->didFailLoadWithError(webView, error);
}

}
