#pragma once

#include "kit/base/Error.h"
#include "kit/base/Json.h"
#include "kit/net/HttpRequest.h"
#include "kit/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Image;
class ImageView;
class WebEngine;
class WebView;

enum class WebViewNavigationType {
    LinkClicked,
    FormSubmitted,
    BackForward,
    Reload,
    FormResubmitted,
    Other,
};

// What a web view asks and tells its delegate; every operation is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked for every load; false drops it.
    virtual bool shouldStartLoadWithRequest(WebView&, const HttpRequest&, WebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) { }
    virtual void webViewDidFinishLoad(WebView&) { }
    virtual void didFailLoadWithError(WebView&, const Error&) { }
};

// The platform's web view. It keeps the page it was given (HTML, or a request), a history of
// pages, and a page side: links the page's reader taps, scripts put into the page, messages the
// page sends and receives. Every load is first offered to the delegate (links as LinkClicked,
// history moves as BackForward, reloads as Reload, everything else as Other); one the delegate
// allows loads only when its scheme is http or https (or the page is "about:blank"): any other
// scheme (file:, javascript:, data:, an app's own) is refused, and a tapped link of such a scheme
// is handed to the system's opener.
//
// Where the page engine runs (WebEngine: a display, and not a test process unless turned on), the
// page is real: the engine renders it, its pixels show in this view, taps and drags are forwarded
// into it, and its own navigations (links, scripts) are offered to the delegate like any other.
// Loads then finish when the engine says so. Without the engine, HTML given with loadHTMLString
// finishes on the next turn of the main run loop; a request is fetched through the content
// provider (on the next turn as well) when one is set, else it stays loading until finishLoading
// or failLoading. Main thread.
class WebView : public View {
public:
    // The HTML of a request, or an error.
    using ContentProvider = std::function<std::optional<std::string>(const HttpRequest&)>;

    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> d) { m_delegate = std::move(d); }
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool s) { m_scalesPageToFit = s; }

    void loadRequest(const HttpRequest&);
    void loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL);
    // Drops the load under way, telling nobody.
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex + 1 < static_cast<long>(m_history.size()); }
    bool isLoading() const { return m_pending.has_value(); }
    // The request of the page shown (or being loaded).
    const std::optional<HttpRequest>& request() const { return m_request; }
    // The page shown: its HTML and its title ("" without one).
    const std::string& pageHTML() const { return m_html; }
    std::string title() const;
    // Scripts run in the page are recorded (and run by the engine); the answer is always "" (the
    // engine answers later, not here).
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // A script run at the start of every later page, before the page's own.
    void addUserScript(const std::string& source);
    // Whether a page engine renders this view's pages; its last pixels of the page.
    bool hasEngine() const { return m_engine != nullptr; }
    std::shared_ptr<const Image> pagePicture() const;
    const std::vector<std::string>& evaluatedScripts() const { return m_evaluatedScripts; }

    void setContentProvider(ContentProvider p) { m_contentProvider = std::move(p); }
    // Ends the load of a request waiting for its content.
    void finishLoading(const std::string& html);
    void failLoading(const Error&);

    // The page side. A link the reader taps; a load the page starts itself (navigation Other).
    void tapLink(const std::string& url);
    void navigateFromPage(const std::string& url);
    // Named scripts put into the page; a new page starts without any.
    void injectScript(const std::string& name, const std::string& source);
    bool pageHasScript(const std::string& name) const { return m_scripts.contains(name); }
    // Messages the page queued for native code, taken in order. Each carries the address of the
    // page that sent it as "pageURL" (the page shown, when the queuing side does not say).
    void queuePageMessage(const Json&);
    std::vector<Json> takePageMessages();
    // Messages native code sent into the page, oldest first.
    void deliverToPage(const Json&);
    const std::vector<Json>& messagesToPage() const { return m_messagesToPage; }

    std::vector<std::string> dumpAttributes() const override;
    void layoutSubviews() override;
    void touchesBegan(const TouchSet&, const Event*) override;
    void touchesMoved(const TouchSet&, const Event*) override;
    void touchesEnded(const TouchSet&, const Event*) override;

private:
    struct Page {
        HttpRequest request;
        std::optional<std::string> html; // none: fetched again when shown
    };
    // Offers the load to the delegate, then starts it. `html` is given for loadHTMLString.
    // `engineDecision` answers a navigation the engine's page started itself.
    void startLoad(const HttpRequest&, WebViewNavigationType, std::optional<std::string> html, long historyIndex,
        std::function<void(bool, uint64_t)> engineDecision = {});
    void ensureEngine();
    void engineDidFinish(uint64_t load, const std::string& title);
    void engineDidFail(uint64_t load, const Error&);
    void engineDidReceiveMessage(const std::string& message, const std::string& pageURL);
    void completeLoad(unsigned long serial, const std::string& html);
    void failLoad(unsigned long serial, const Error&);

    std::weak_ptr<WebViewDelegate> m_delegate;
    bool m_scalesPageToFit = false;
    ContentProvider m_contentProvider;
    struct Pending {
        unsigned long serial;
        HttpRequest request;
        long historyIndex; // where the page goes in the history; -1: appended
        uint64_t engineLoad = 0; // the engine's identifier of the load, 0 without the engine
    };
    std::optional<Pending> m_pending;
    // The HTML of a pending loadHTMLString, kept with its history entry.
    std::shared_ptr<std::string> m_pendingHTML;
    unsigned long m_serial = 0;
    std::optional<HttpRequest> m_request;
    std::string m_html;
    std::vector<Page> m_history;
    long m_historyIndex = -1;
    std::map<std::string, std::string> m_scripts;
    std::vector<std::string> m_evaluatedScripts;
    std::vector<Json> m_pageOutbox;
    std::vector<Json> m_messagesToPage;
    std::vector<std::string> m_userScripts;

    std::shared_ptr<WebEngine> m_engine; // none where no engine runs
    std::shared_ptr<ImageView> m_pageView; // the engine's pixels, filling the bounds
    std::string m_engineTitle;
    uint64_t m_shownEngineLoad = 0; // the engine's load whose page shows now
    Size m_engineSize;
    Point m_touchStart;
    Point m_lastTouch;
    bool m_touchMoved = false;
};

}
