#pragma once

#include "kit/base/Error.h"
#include "kit/net/HttpRequest.h"
#include "kit/services/WebView.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace kit {
class HttpClient;
class HttpOperation;
class HttpTransport;
}
class WQBProgressView;
class WQBProgressWebView;

// What a progress web view tells its delegate; every operation is optional.
class WQBProgressWebViewDelegate {
public:
    virtual ~WQBProgressWebViewDelegate() = default;
    // When answered (not none), decides every load that would otherwise become an own download.
    virtual std::optional<bool> shouldStartLoadWithRequest(WQBProgressWebView&, const kit::HttpRequest&, kit::WebViewNavigationType)
    {
        return std::nullopt;
    }
    // An own download has started.
    virtual void webViewDidStartLoad(WQBProgressWebView&) { }
    // The inner view finished a load, or stopLoading was called.
    virtual void webViewDidFinishLoad(WQBProgressWebView&) { }
    // An own download failed, with the HTTP client's error.
    virtual void didFailLoadWithError(WQBProgressWebView&, const kit::Error&) { }
    // The bar's new value, 0 to 1.
    virtual void progress(WQBProgressWebView&, double) { }
};

// A web view with a progress bar along its top that shows real download progress: it refuses the
// inner web view's loads, fetches each page itself through the HTTP client (moving the bar with
// the bytes, kept within 0..1), then hands the HTML to the inner view with the page's address as
// base: the address it came from after redirects, which the client follows only within the page's
// origin (one to another origin fails like any download). It keeps its
// own history of at most 20 pages. A tapped link of another scheme than "http" is loaded by the
// inner view directly (which loads only http and https).
//
// Only the current download may change the view: a superseded or cancelled download's late report
// is dropped. A download of unknown length slides the bar slowly towards 0.95. A body in a declared
// encoding other than UTF-8 (the answer's charset, or the page's meta charset) is converted; bytes
// that are still not UTF-8 show as U+FFFD. A download that fails leaves no history entry.
//
// Lifetime: made with create(); a running download is cancelled when the view goes away. Main
// thread.
class WQBProgressWebView : public kit::View, public kit::WebViewDelegate {
public:
    static constexpr size_t MaximumHistory = 20;

    static std::shared_ptr<WQBProgressWebView> create(const kit::Rect& frame);
    ~WQBProgressWebView() override;

    std::shared_ptr<WQBProgressWebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WQBProgressWebViewDelegate>);
    const std::shared_ptr<kit::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<WQBProgressView>& progressBar() const { return m_progressBar; }
    bool showProgressBar() const { return m_showProgressBar; }
    void setShowProgressBar(bool);

    void loadRequest(const kit::HttpRequest&);
    void reload();
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const { return m_URLStackPointer > 0; }
    bool canGoForward() const { return !m_URLStack.empty() && m_URLStackPointer < static_cast<long>(m_URLStack.size()) - 1; }
    bool isLoading() const { return m_loading; }

    const std::vector<kit::HttpRequest>& URLStack() const { return m_URLStack; }
    long URLStackPointer() const { return m_URLStackPointer; }
    const std::shared_ptr<kit::HttpOperation>& operation() const { return m_operation; }

    void layoutSubviews() override;

    // As the inner web view's delegate (or the page bridge's receiver).
    bool shouldStartLoadWithRequest(kit::WebView&, const kit::HttpRequest&, kit::WebViewNavigationType) override;
    void webViewDidFinishLoad(kit::WebView&) override;
    void didFailLoadWithError(kit::WebView&, const kit::Error&) override;

    // The transport pages are fetched through: the shared libcurl one unless set (the screen
    // viewer serves its sample pages through its own). Applies to views made afterwards.
    static void setPageTransport(std::shared_ptr<kit::HttpTransport>);

private:
    friend class WQBProgressWebViewTestApi;

    // The body as UTF-8 text: converted from the declared encoding (the answer's charset, else a
    // meta charset near the start of the page), invalid bytes as U+FFFD.
    static std::string textOfBody(const kit::Bytes& body, const std::string& declaredCharset);

    explicit WQBProgressWebView(const kit::Rect& frame);
    void setUp();
    void startDownload(const kit::HttpRequest&);
    void cancelDownload();
    void pushRequest(const kit::HttpRequest&);
    const kit::HttpRequest* currentRequest() const;

    std::weak_ptr<WQBProgressWebViewDelegate> m_delegate;
    std::shared_ptr<kit::WebView> m_webView;
    std::shared_ptr<WQBProgressView> m_progressBar;
    std::shared_ptr<kit::HttpClient> m_client;
    bool m_showProgressBar = true;
    bool m_loading = false;
    std::shared_ptr<kit::HttpOperation> m_operation;
    // Whether the running download added the last history entry (taken back if it fails).
    bool m_operationPushed = false;
    std::vector<kit::HttpRequest> m_URLStack;
    long m_URLStackPointer = -1;
    bool m_URLStackOperation = false;
};
