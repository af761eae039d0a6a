#include "kit/services/WebView.h"

#include "kit/base/HtmlEntities.h"
#include "kit/base/RunLoop.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace kit {

WebView::WebView()
    : WebView(Rect {})
{
}

WebView::WebView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::whiteColor());
}

WebView::~WebView() = default;

void WebView::loadRequest(const HttpRequest& request)
{
    startLoad(request, WebViewNavigationType::Other, std::nullopt, -1);
}

void WebView::loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL)
{
    HttpRequest request;
    request.url = baseURL.value_or("about:blank");
    startLoad(request, WebViewNavigationType::Other, html, -1);
}

void WebView::startLoad(const HttpRequest& request, WebViewNavigationType type, std::optional<std::string> html, long historyIndex)
{
    auto keep = sharedView();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, type))
        return;
    unsigned long serial = ++m_serial;
    m_pending = Pending { serial, request, historyIndex };
    m_request = request;
    std::weak_ptr<View> weak = weak_from_this();
    if (html) {
        // Kept with the page so that going back to it shows it again.
        auto page = std::make_shared<std::string>(std::move(*html));
        m_pendingHTML = page;
        RunLoop::main().post([weak, serial, page] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
                self->completeLoad(serial, *page);
        });
    } else if (m_contentProvider) {
        auto provider = m_contentProvider;
        RunLoop::main().post([weak, serial, provider, request] {
            auto content = provider(request);
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self)
                return;
            if (content)
                self->completeLoad(serial, *content);
            else
                self->failLoad(serial, Error::url(URLError::ResourceUnavailable));
        });
    } else {
        m_pendingHTML.reset();
    }
    if (auto d = delegate())
        d->webViewDidStartLoad(*this);
}

void WebView::completeLoad(unsigned long serial, const std::string& html)
{
    if (!m_pending || m_pending->serial != serial)
        return;
    Pending done = std::move(*m_pending);
    m_pending.reset();
    auto keep = sharedView();
    std::optional<std::string> kept;
    if (m_pendingHTML)
        kept = *m_pendingHTML;
    m_pendingHTML.reset();
    m_html = html;
    m_scripts.clear();
    m_pageOutbox.clear();
    if (done.historyIndex >= 0 && done.historyIndex < static_cast<long>(m_history.size())) {
        m_historyIndex = done.historyIndex;
    } else {
        m_history.resize(static_cast<size_t>(m_historyIndex + 1));
        m_history.push_back({ done.request, kept });
        m_historyIndex = static_cast<long>(m_history.size()) - 1;
    }
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void WebView::failLoad(unsigned long serial, const Error& error)
{
    if (!m_pending || m_pending->serial != serial)
        return;
    m_pending.reset();
    m_pendingHTML.reset();
    auto keep = sharedView();
    if (auto d = delegate())
        d->didFailLoadWithError(*this, error);
}

void WebView::finishLoading(const std::string& html)
{
    if (m_pending)
        completeLoad(m_pending->serial, html);
}

void WebView::failLoading(const Error& error)
{
    if (m_pending)
        failLoad(m_pending->serial, error);
}

void WebView::stopLoading()
{
    m_pending.reset();
    m_pendingHTML.reset();
    ++m_serial;
}

void WebView::reload()
{
    if (m_historyIndex < 0)
        return;
    Page page = m_history[static_cast<size_t>(m_historyIndex)];
    startLoad(page.request, WebViewNavigationType::Reload, page.html, m_historyIndex);
}

void WebView::goBack()
{
    if (!canGoBack())
        return;
    Page page = m_history[static_cast<size_t>(m_historyIndex - 1)];
    startLoad(page.request, WebViewNavigationType::BackForward, page.html, m_historyIndex - 1);
}

void WebView::goForward()
{
    if (!canGoForward())
        return;
    Page page = m_history[static_cast<size_t>(m_historyIndex + 1)];
    startLoad(page.request, WebViewNavigationType::BackForward, page.html, m_historyIndex + 1);
}

std::string WebView::title() const
{
    std::string lower = m_html;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t open = lower.find("<title");
    if (open == std::string::npos)
        return "";
    size_t start = lower.find('>', open);
    if (start == std::string::npos)
        return "";
    size_t end = lower.find("</title", start);
    if (end == std::string::npos)
        return "";
    std::string text = decodeHtmlEntities(std::string_view(m_html).substr(start + 1, end - start - 1));
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script)
{
    m_evaluatedScripts.push_back(script);
    return "";
}

void WebView::tapLink(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    startLoad(request, WebViewNavigationType::LinkClicked, std::nullopt, -1);
}

void WebView::navigateFromPage(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    startLoad(request, WebViewNavigationType::Other, std::nullopt, -1);
}

void WebView::injectScript(const std::string& name, const std::string& source)
{
    m_scripts[name] = source;
}

void WebView::queuePageMessage(const Json& message)
{
    m_pageOutbox.push_back(message);
}

std::vector<Json> WebView::takePageMessages()
{
    auto out = std::move(m_pageOutbox);
    m_pageOutbox.clear();
    return out;
}

void WebView::deliverToPage(const Json& message)
{
    m_messagesToPage.push_back(message);
}

std::vector<std::string> WebView::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    if (m_request)
        out.push_back("url=" + m_request->url);
    if (isLoading())
        out.push_back("loading");
    return out;
}

}
