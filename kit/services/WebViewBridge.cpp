/*
 * Sits between a web view and its receiver and turns a navigation to MessageScheme into calls of
 * native handlers. A message is first queued in the web view and then announced by that
 * navigation; shouldStartLoadWithRequest refuses the load and runs flushMessages, and replies
 * return through deliverToPage. The receiver is held weakly: once it is gone, other loads are
 * allowed and events go nowhere.
 */
#include "kit/services/WebViewBridge.h"

#include "kit/net/URL.h"

#include <nlohmann/json.hpp>

namespace kit {

namespace {
// The page side: window.WebViewBridge.send(name, data, callback) posts {handlerName, data,
// callbackId} as JSON text on the engine's channel; a reply comes back through _receive and calls
// the callback once. Defined once per page (it runs at document start and again after a finish);
// the page learns it is there from the "WebViewBridgeReady" event on document.
const char* const PageScript = R"JS((function(){
if(window.WebViewBridge)return;
var callbacks={},next=0;
function post(message){var h=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.kxbridge;if(h)h.postMessage(JSON.stringify(message));}
window.WebViewBridge={
send:function(name,data,callback){var id='cb_'+(++next)+'_'+Date.now();if(typeof callback==='function')callbacks[id]=callback;post({handlerName:name,data:data===undefined?null:data,callbackId:id});},
_receive:function(m){var c=callbacks[m.responseId];if(c){delete callbacks[m.responseId];c(m.responseData);}}
};
var e=document.createEvent('Event');e.initEvent('WebViewBridgeReady',false,false);document.dispatchEvent(e);
})();)JS";
}

// The web view keeps its delegate weakly, so the caller must hold on to the returned bridge. Call
// this before the first load, since the user script reaches only later pages.
std::shared_ptr<WebViewBridge> WebViewBridge::bridgeForWebView(const std::shared_ptr<WebView>& webView, std::weak_ptr<WebViewDelegate> receiver, Handler defaultHandler)
{
    auto bridge = std::make_shared<WebViewBridge>();
    bridge->m_receiver = std::move(receiver);
    bridge->m_defaultHandler = std::move(defaultHandler);
    if (webView) {
        webView->setDelegate(bridge);
        webView->addUserScript(PageScript);
    }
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
    // The delegate is asked inside this call, so with a bridge as delegate the message has been
    // handled by the time it returns.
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
    // A handler may release the last owner of the bridge, or replace itself through
    // registerHandler; this pointer and the copy in handler keep what is running alive.
    auto keep = shared_from_this();
    std::weak_ptr<View> weakView = webView.weak_from_this();
    // The queue is emptied before the first handler runs, so a handler that causes another message
    // starts a nested flush of that one only.
    for (const auto& message : webView.takePageMessages()) {
        if (!message.is_object())
            continue;
        if (m_messageFilter) {
            auto page = message.find("pageURL");
            if (page == message.end() || !page->is_string() || !m_messageFilter(page->get<std::string>()))
                continue;
        }
        // A const JSON object must not be indexed by a key it lacks, hence the check; missing data
        // becomes null.
        Json data = message.contains("data") ? message["data"] : Json();
        Handler handler = m_defaultHandler;
        if (auto name = message.find("handlerName"); name != message.end() && name->is_string()) {
            if (auto it = m_handlers.find(name->get<std::string>()); it != m_handlers.end())
                handler = it->second;
        }
        // Handlers can always call reply: without a text callbackId it does nothing, and with
        // "cb_1" it delivers responseId "cb_1" and the response, unless the view has gone by then.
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
    // Done before the receiver hears of the finish, so it can use the bridge from there. Where the
    // user script already ran, this second run returns at its first check.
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
