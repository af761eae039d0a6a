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

// The platform's web view. This stand-in has no engine: it keeps the page it was given as HTML
// (its title read from the page's <title>), a history of pages, and a page side that tests and
// the desktop host play: links the page's reader taps, scripts put into the page, messages the
// page sends and receives. Every load is first offered to the delegate (links as LinkClicked,
// history moves as BackForward, reloads as Reload, everything else as Other). HTML given with
// loadHTMLString finishes on the next turn of the main run loop; a request is fetched through the
// content provider (on the next turn as well) when one is set, else it stays loading until
// finishLoading or failLoading. Main thread.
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
    // Scripts run in the page are recorded; the stand-in answers "".
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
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
    // Messages the page queued for native code, taken in order.
    void queuePageMessage(const Json&);
    std::vector<Json> takePageMessages();
    // Messages native code sent into the page, oldest first.
    void deliverToPage(const Json&);
    const std::vector<Json>& messagesToPage() const { return m_messagesToPage; }

    std::vector<std::string> dumpAttributes() const override;

private:
    struct Page {
        HttpRequest request;
        std::optional<std::string> html; // none: fetched again when shown
    };
    // Offers the load to the delegate, then starts it. `html` is given for loadHTMLString.
    void startLoad(const HttpRequest&, WebViewNavigationType, std::optional<std::string> html, long historyIndex);
    void completeLoad(unsigned long serial, const std::string& html);
    void failLoad(unsigned long serial, const Error&);

    std::weak_ptr<WebViewDelegate> m_delegate;
    bool m_scalesPageToFit = false;
    ContentProvider m_contentProvider;
    struct Pending {
        unsigned long serial;
        HttpRequest request;
        long historyIndex; // where the page goes in the history; -1: appended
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
};

}
