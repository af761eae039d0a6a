/*
 * Runs page loads for a view through a page engine, a content provider or HTML handed in. Each way
 * of starting a load ends in startLoad, which asks the delegate, checks the scheme and records the
 * one pending load; completeLoad and failLoad end it and tell the delegate. A late result is
 * matched by serial number or engine load identifier and dropped when it is not the pending one's.
 * Page messages are queued here and announced by a navigation that never loads.
 */
#include "kit/services/WebView.h"

#include "kit/base/HtmlEntities.h"
#include "kit/base/RunLoop.h"
#include "kit/net/URL.h"
#include "kit/ui/Application.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Touch.h"
#include "kit/web/WebEngine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

// Schemes that load in the app. "kxbridge" and the like are the delegate's (the page bridge) to
// consume; they never load.
bool loadsInTheApp(const std::string& url)
{
    if (url == "about:blank")
        return true;
    auto parsed = URL::parse(url);
    return parsed && (parsed->scheme() == "https" || parsed->scheme() == "http");
}

}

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

// Nothing of the current page or pending load changes until the delegate and the scheme check have
// agreed, so a refused load leaves a running one alone. An accepted load replaces the pending one,
// whose late result then no longer matches.
void WebView::startLoad(const HttpRequest& request, WebViewNavigationType type, std::optional<std::string> html, long historyIndex,
    std::function<void(bool, uint64_t)> engineDecision)
{
    auto keep = sharedView();
    auto refuse = [&] {
        if (engineDecision)
            engineDecision(false, 0);
    };
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, type))
        return refuse();
    if (!loadsInTheApp(request.url)) {
        // Another app's address (mail, phone, a store) goes to the system; file:, javascript: and
        // data: pages never load here.
        auto parsed = URL::parse(request.url);
        bool local = !parsed || parsed->scheme() == "file" || parsed->scheme() == "javascript" || parsed->scheme() == "data";
        // Only a load of type LinkClicked may leave the app; the same address arriving as Other,
        // as navigateFromPage sends it, is dropped without a word.
        if (type == WebViewNavigationType::LinkClicked && !local)
            Application::sharedApplication().openURL(request.url);
        return refuse();
    }
    ensureEngine();
    unsigned long serial = ++m_serial;
    m_pending = Pending { serial, request, historyIndex };
    m_request = request;
    std::weak_ptr<View> weak = weak_from_this();
    // A content provider takes plain requests away from the engine, while HTML handed in still
    // goes to the engine when there is one.
    if (m_engine && !(m_contentProvider && !html)) {
        // The identifier is stored before the engine is told to load, so that its answers, however
        // early, can be matched to this pending load.
        uint64_t load = m_engine->nextLoadIdentifier();
        m_pending->engineLoad = load;
        if (html) {
            auto page = std::make_shared<std::string>(*html);
            m_pendingHTML = page;
        } else {
            m_pendingHTML.reset();
        }
        if (engineDecision)
            engineDecision(true, load);
        else if (html)
            m_engine->loadHTML(load, *html, request.url == "about:blank" ? std::string() : request.url);
        else
            m_engine->loadURL(load, request.url);
    } else if (html) {
        refuse();
        // Kept with the page so that going back to it shows it again.
        auto page = std::make_shared<std::string>(std::move(*html));
        m_pendingHTML = page;
        RunLoop::main().post([weak, serial, page] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
                self->completeLoad(serial, *page);
        });
    } else if (m_contentProvider) {
        refuse();
        // Copied into the task, so replacing the provider before the next turn does not change who
        // serves this request. It runs even for a superseded load, whose result the serial then
        // discards.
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
        refuse();
        m_pendingHTML.reset();
    }
    if (auto d = delegate())
        d->webViewDidStartLoad(*this);
}

// Runs on each accepted load until an engine exists, so a failed creation is tried again next
// time. It cannot move to the constructor, where weak_from_this is still empty.
void WebView::ensureEngine()
{
    if (m_engine || !WebEngine::isEnabled())
        return;
    std::weak_ptr<View> weak = weak_from_this();
    // The callbacks hold the view weakly: the view owns the engine, so a strong pointer kept in
    // the engine's client would keep both alive forever.
    auto self = [weak] { return std::static_pointer_cast<WebView>(weak.lock()); };
    WebEngine::Client client;
    client.decidePolicy = [self](const std::string& url, WebEngine::Navigation navigation, WebEngine::Decision decide) {
        auto view = self();
        if (!view)
            return decide(false, 0);
        HttpRequest request;
        request.url = url;
        // The cast needs WebEngine::Navigation to number its values in the order of
        // WebViewNavigationType.
        view->startLoad(request, static_cast<WebViewNavigationType>(navigation), std::nullopt, -1, decide);
    };
    client.didFinish = [self](uint64_t load, const std::string& title) {
        if (auto view = self())
            view->engineDidFinish(load, title);
    };
    client.didChangeTitle = [self](uint64_t load, const std::string& title) {
        // While a load is pending only its title counts, so a late change on the old page cannot
        // overwrite the new one's; otherwise the shown page's does.
        if (auto view = self(); view && (view->m_pending ? view->m_pending->engineLoad == load : view->m_shownEngineLoad == load))
            view->m_engineTitle = title;
    };
    client.didFail = [self](uint64_t load, const Error& error) {
        if (auto view = self())
            view->engineDidFail(load, error);
    };
    client.didReceiveMessage = [self](const std::string& message, const std::string& pageURL) {
        if (auto view = self())
            view->engineDidReceiveMessage(message, pageURL);
    };
    client.didDrawPage = [self](std::shared_ptr<const Image> picture) {
        if (auto view = self(); view && view->m_pageView)
            view->m_pageView->setImage(std::move(picture));
    };
    m_engine = WebEngine::create(bounds().size, std::move(client));
    if (!m_engine)
        return;
    m_engineSize = bounds().size;
    for (const auto& script : m_userScripts)
        m_engine->addUserScript(script);
    m_pageView = std::make_shared<ImageView>(bounds());
    // The picture takes no touches, so they reach this view's handlers, which forward them to the
    // engine.
    m_pageView->setUserInteractionEnabled(false);
    addSubview(m_pageView);
}

// A page the engine fetched itself completes with empty HTML, so pageHTML is empty for it; only a
// page given as HTML has text to store.
void WebView::engineDidFinish(uint64_t load, const std::string& title)
{
    if (!m_pending || m_pending->engineLoad != load)
        return;
    m_shownEngineLoad = load;
    if (!title.empty())
        m_engineTitle = title;
    completeLoad(m_pending->serial, m_pendingHTML ? *m_pendingHTML : std::string());
}

void WebView::engineDidFail(uint64_t load, const Error& error)
{
    if (m_pending && m_pending->engineLoad == load)
        failLoad(m_pending->serial, error);
}

void WebView::engineDidReceiveMessage(const std::string& text, const std::string& pageURL)
{
    Json message = Json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return;
    // Overwrites a pageURL the page may have written itself, so the bridge's filter judges the
    // address the engine reported.
    message["pageURL"] = pageURL;
    queuePageMessage(message);
    // No page loads from this: the bridge, as delegate, sees the scheme and takes the queue. With
    // no delegate the scheme check refuses it and the message waits.
    navigateFromPage("kxbridge://message");
}

std::shared_ptr<const Image> WebView::pagePicture() const
{
    return m_pageView ? m_pageView->image() : nullptr;
}

void WebView::addUserScript(const std::string& source)
{
    m_userScripts.push_back(source);
    if (m_engine)
        m_engine->addUserScript(source);
}

void WebView::layoutSubviews()
{
    View::layoutSubviews();
    if (!m_engine)
        return;
    m_pageView->setFrame(bounds());
    if (bounds().size.width != m_engineSize.width || bounds().size.height != m_engineSize.height) {
        m_engineSize = bounds().size;
        m_engine->setSize(m_engineSize);
    }
}

void WebView::touchesBegan(const TouchSet& touches, const Event* event)
{
    if (!m_engine || touches.empty())
        return View::touchesBegan(touches, event);
    m_touchStart = m_lastTouch = touches.front()->locationInView(this);
    m_touchMoved = false;
}

void WebView::touchesMoved(const TouchSet& touches, const Event* event)
{
    if (!m_engine || touches.empty())
        return View::touchesMoved(touches, event);
    Point at = touches.front()->locationInView(this);
    // A finger may stray up to 8 on either axis and still tap. From y 100, a move to 105 does
    // nothing; a move to 110 marks a drag and scrolls by 105 - 110 = -5, as m_lastTouch follows
    // each move. Sideways movement alone cancels the tap but scrolls nothing.
    if (std::abs(at.y - m_touchStart.y) > 8 || std::abs(at.x - m_touchStart.x) > 8)
        m_touchMoved = true;
    if (m_touchMoved && at.y != m_lastTouch.y)
        m_engine->scrollBy(m_lastTouch.y - at.y);
    m_lastTouch = at;
}

void WebView::touchesEnded(const TouchSet& touches, const Event* event)
{
    if (!m_engine || touches.empty())
        return View::touchesEnded(touches, event);
    if (!m_touchMoved)
        m_engine->tap(touches.front()->locationInView(this));
}

void WebView::completeLoad(unsigned long serial, const std::string& html)
{
    if (!m_pending || m_pending->serial != serial)
        return;
    Pending done = std::move(*m_pending);
    // Cleared before the delegate is told, so isLoading is false inside webViewDidFinishLoad and
    // the delegate may start another load there.
    m_pending.reset();
    auto keep = sharedView();
    std::optional<std::string> kept;
    if (m_pendingHTML)
        kept = *m_pendingHTML;
    m_pendingHTML.reset();
    m_html = html;
    m_scripts.clear();
    m_pageOutbox.clear();
    // A history move or reload only sets the index. A new page first drops the entries ahead: with
    // three pages and index 0, resize leaves one, the push makes two and the index becomes 1.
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
    if (m_engine && m_pending)
        m_engine->stopLoading();
    m_pending.reset();
    m_pendingHTML.reset();
    // A completion already posted finds no pending load, or a later serial, and does nothing.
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
    // The index moves only when completeLoad runs, so a refused or failed move stays put, and two
    // quick calls from index 2 both aim at 1.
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
    if (m_engine && !m_engineTitle.empty())
        return m_engineTitle;
    // Tags are searched in a lowercased copy of equal length, so the offsets also fit m_html. With
    // the opening tag at 0, its closing bracket at 6 and the end tag at 18, the title is the 11
    // characters from 7, decoded and then trimmed.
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
    if (m_engine)
        m_engine->evaluateJavaScript(script);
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
    // Recorded even without an engine, as pageHasScript answers from this map and not from the
    // page.
    m_scripts[name] = source;
    if (m_engine)
        m_engine->evaluateJavaScript(source);
}

void WebView::queuePageMessage(const Json& message)
{
    Json queued = message;
    if (queued.is_object() && !queued.contains("pageURL"))
        queued["pageURL"] = m_request ? m_request->url : std::string();
    m_pageOutbox.push_back(std::move(queued));
}

std::vector<Json> WebView::takePageMessages()
{
    auto out = std::move(m_pageOutbox);
    // A moved-from vector has no promised content, hence the clear. Messages queued while the
    // caller works through these start a new list.
    m_pageOutbox.clear();
    return out;
}

void WebView::deliverToPage(const Json& message)
{
    m_messagesToPage.push_back(message);
    // The guard makes this do nothing on a page without the bridge script. Dumping with replace
    // swaps invalid UTF-8 for a substitute character instead of throwing.
    if (m_engine)
        m_engine->evaluateJavaScript("window.WebViewBridge&&window.WebViewBridge._receive(" + message.dump(-1, ' ', false, Json::error_handler_t::replace) + ")");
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
