/*
 * Replaces the inner web view's loads with downloads of its own. loadRequest goes to the inner
 * view, whose question to shouldStartLoadWithRequest is refused and starts a download; the
 * finished body returns through loadHTMLString, and that load passes because m_operation is still
 * set. The inner view's finish or failure then clears m_operation, which makes the next load a
 * download again. Downloads add to the history unless goBack, goForward or reload has set
 * m_URLStackOperation first.
 */
#include "ui/WQBProgressWebView.h"

#include "kit/base/Utf8.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpOperation.h"
#include "kit/net/HttpResponseDecoder.h"
#include "kit/net/URL.h"
#include "kit/ui/Image.h"
#include "ui/WQBProgressView.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr double StartProgress = 0.025;
// A download of known length moves the bar from 0.05 to 0.05 + 0.9 = 0.95, which is
// HandedOverProgress; the rest is filled when the inner view has finished.
constexpr double DownloadFloor = 0.05;
constexpr double DownloadSpan = 0.9;
constexpr double HandedOverProgress = 0.95;
constexpr double HandOverSlide = 0.1;

std::shared_ptr<kit::HttpTransport>& pageTransport()
{
    // One transport for all views, null until setPageTransport is called; each view hands it to
    // its client in setUp.
    static std::shared_ptr<kit::HttpTransport> transport;
    return transport;
}

std::string lowered(std::string text)
{
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The charset a page names in a <meta> near its start ("charset=gbk"), lower case; empty for none.
std::string metaCharset(const kit::Bytes& body)
{
    // At most the first 2048 bytes are searched; the minimum keeps the range inside a shorter
    // body.
    std::string head = lowered(std::string(body.begin(), body.begin() + static_cast<long>(std::min<size_t>(body.size(), 2048))));
    size_t at = head.find("<meta");
    while (at != std::string::npos) {
        size_t end = head.find('>', at);
        // A tag without its closing bracket within the searched part runs to the end of that part.
        std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (size_t c = tag.find("charset="); c != std::string::npos) {
            // Skips the 8 characters of "charset=" and then any quotes, so both charset="gbk" and
            // charset=gbk give "gbk".
            size_t start = c + 8;
            while (start < tag.size() && (tag[start] == '"' || tag[start] == '\''))
                ++start;
            size_t stop = start;
            while (stop < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[stop])) || tag[stop] == '-' || tag[stop] == '_'))
                ++stop;
            return tag.substr(start, stop - start);
        }
        // Continues 5 characters on, past this "<meta", so that the search does not find the same
        // tag again.
        at = head.find("<meta", at + 5);
    }
    return {};
}

}

std::string WQBProgressWebView::textOfBody(const kit::Bytes& body, const std::string& declaredCharset)
{
    // The charset declared by the answer wins; the page's own meta tag is read only when there is
    // none.
    std::string charset = lowered(declaredCharset.empty() ? metaCharset(body) : declaredCharset);
    std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    if (!charset.empty() && charset != "utf-8" && charset != "utf8") {
        UErrorCode status = U_ZERO_ERROR;
        // The first call has no output buffer and only measures: ICU reports the needed length
        // together with a buffer overflow status. An encoding it does not know gives another
        // error, and the body is then treated as UTF-8 below.
        int32_t length = ucnv_convert("UTF-8", charset.c_str(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
            std::string out(static_cast<size_t>(length), '\0');
            // The status must be cleared, since ICU functions do nothing when they are passed a
            // failure.
            status = U_ZERO_ERROR;
            ucnv_convert("UTF-8", charset.c_str(), out.data(), length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
            if (U_SUCCESS(status))
                return kit::replacingInvalidUtf8(out);
        }
    }
    // Reached for UTF-8, for a page that names no encoding, and when the conversion failed.
    return kit::replacingInvalidUtf8(bytes);
}

void WQBProgressWebView::setPageTransport(std::shared_ptr<kit::HttpTransport> transport)
{
    pageTransport() = std::move(transport);
}

std::shared_ptr<WQBProgressWebView> WQBProgressWebView::create(const kit::Rect& frame)
{
    auto view = std::shared_ptr<WQBProgressWebView>(new WQBProgressWebView(frame));
    // The set-up needs shared_from_this, which works only once a shared_ptr owns the view, so it
    // cannot be done in the constructor.
    view->setUp();
    return view;
}

WQBProgressWebView::WQBProgressWebView(const kit::Rect& frame)
    : kit::View(frame)
{
}

WQBProgressWebView::~WQBProgressWebView()
{
    if (m_operation)
        m_operation->cancel();
}

void WQBProgressWebView::setUp()
{
    setBackgroundColor(kit::Color::clearColor());
    m_webView = std::make_shared<kit::WebView>(kit::Rect {});
    auto self = std::static_pointer_cast<WQBProgressWebView>(shared_from_this());
    // The pointer shares the view's own ownership count and only points at its delegate part.
    m_webView->setDelegate(std::shared_ptr<kit::WebViewDelegate>(self, static_cast<kit::WebViewDelegate*>(this)));
    addSubview(m_webView);
    m_progressBar = std::make_shared<WQBProgressView>(kit::Rect { 0, 0, bounds().size.width, WQBProgressView::Height });
    m_progressBar->setProgressImage(kit::Image::imageNamed("BlueBar.png"));
    addSubview(m_progressBar);
    setShowProgressBar(true);
    m_client = kit::HttpClient::create("", pageTransport());
    // Any page the server answers with a 2xx status, whatever its content type.
    m_client->setResponseDecoder(std::make_shared<kit::HttpResponseDecoder>());
}

void WQBProgressWebView::setDelegate(std::weak_ptr<WQBProgressWebViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void WQBProgressWebView::setShowProgressBar(bool show)
{
    m_showProgressBar = show;
    m_progressBar->setHidden(!show);
}

void WQBProgressWebView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_webView->setFrame(bounds());
    m_progressBar->setFrame({ 0, 0, bounds().size.width, WQBProgressView::Height });
}

bool WQBProgressWebView::shouldStartLoadWithRequest(kit::WebView&, const kit::HttpRequest& request, kit::WebViewNavigationType type)
{
    auto url = kit::URL::parse(request.url);
    // A tapped https link, or one that does not parse, passes here without an own download and so
    // without a history entry.
    if (type == kit::WebViewNavigationType::LinkClicked && (!url || url->scheme() != "http"))
        return true;
    // While an operation is set, a load is taken for the hand-over of its HTML. A new load must
    // therefore cancel the old download first, as loadRequest does, or it would pass here without
    // being downloaded.
    if (m_operation) {
        m_progressBar->setProgress(HandedOverProgress);
        return true;
    }
    if (auto d = delegate()) {
        // An answer of true lets the inner view load the page itself, and false drops the load;
        // neither starts a download.
        if (auto answer = d->shouldStartLoadWithRequest(*this, request, type))
            return *answer;
    }
    startDownload(request);
    return false;
}

void WQBProgressWebView::startDownload(const kit::HttpRequest& request)
{
    m_progressBar->setProgress(StartProgress);
    std::weak_ptr<WQBProgressWebView> weakSelf = std::static_pointer_cast<WQBProgressWebView>(shared_from_this());
    kit::HttpRequest download = request;
    auto operation = m_client->dataOperationWithRequest(
        download,
        [weakSelf](const std::shared_ptr<kit::HttpOperation>& op, const kit::Bytes& body) {
            auto self = weakSelf.lock();
            if (!self || self->m_operation != op)
                return;
            auto response = op->response();
            std::string html = textOfBody(body, response ? response->textEncodingName() : std::string());
            // The page is shown under the address it came from (after redirects), so that its links
            // resolve there and its messages are judged by its real origin, not by the one asked.
            std::string address = response && !response->url.empty() ? response->url : op->request().url;
            // The operation stays set so that the inner view's load of this HTML passes.
            self->m_webView->loadHTMLString(html, address);
            self->m_progressBar->slideToProgress(HandedOverProgress, HandOverSlide);
        },
        [weakSelf](const std::shared_ptr<kit::HttpOperation>& op, const kit::Error& error) {
            auto self = weakSelf.lock();
            if (!self || self->m_operation != op)
                return; // a superseded or cancelled download
            self->m_loading = false;
            self->m_operation.reset();
            // Takes the entry back only if this download added it and it is still the current,
            // last one. With 3 entries and pointer 2 this leaves 2 and pointer 1; a single entry
            // leaves an empty history and pointer -1.
            if (self->m_operationPushed && !self->m_URLStack.empty() && self->m_URLStackPointer == static_cast<long>(self->m_URLStack.size()) - 1) {
                self->m_URLStack.pop_back();
                self->m_URLStackPointer = static_cast<long>(self->m_URLStack.size()) - 1;
            }
            self->m_operationPushed = false;
            self->m_progressBar->setProgress(1.0);
            auto d = self->delegate();
            if (d) {
                d->progress(*self, self->m_progressBar->progress());
                d->didFailLoadWithError(*self, error);
            }
        });
    // The operation holds this handler, so a shared pointer to it in the capture would keep it
    // alive for good. The raw pointer is only compared, never followed.
    auto* raw = operation.get();
    operation->setDownloadProgress([weakSelf, raw, timeout = request.timeoutInterval](int64_t received, int64_t expected) {
        auto self = weakSelf.lock();
        if (!self || self->m_operation.get() != raw)
            return;
        if (expected > 0) {
            // 500 of 1000 bytes give 0.05 + 0.9 * 0.5 = 0.5; the cap covers a server that sends
            // more than it announced.
            float part = std::min(1.0f, static_cast<float>(received) / static_cast<float>(expected));
            self->m_progressBar->setProgress(static_cast<float>(DownloadFloor) + static_cast<float>(DownloadSpan) * part);
            if (auto d = self->delegate())
                d->progress(*self, self->m_progressBar->progress());
        } else {
            // Each further report calls this again, but the bar ignores it while the slide runs,
            // so the slide keeps the pace set by the request's timeout.
            self->m_progressBar->slideToProgress(HandedOverProgress, timeout);
        }
    });
    // Set before start, because the handlers compare their operation with this member and drop
    // what does not match.
    m_operation = operation;
    m_operationPushed = false;
    // The entry for a back, forward or reload is already in the history; the flag is used up here,
    // so the next download is recorded again.
    if (m_URLStackOperation) {
        m_URLStackOperation = false;
    } else {
        // Both values are compared because a push from the middle can keep the size: 3 entries at
        // pointer 1 become 3 entries at pointer 2.
        size_t before = m_URLStack.size();
        long pointer = m_URLStackPointer;
        pushRequest(request);
        m_operationPushed = m_URLStack.size() != before || m_URLStackPointer != pointer;
    }
    operation->start();
    if (auto d = delegate())
        d->webViewDidStartLoad(*this);
}

void WQBProgressWebView::cancelDownload()
{
    // The member is emptied before the cancel, so a failure reported from within cancel no longer
    // matches it and changes nothing.
    if (auto operation = std::move(m_operation))
        operation->cancel();
    m_operation.reset();
    m_operationPushed = false;
}

void WQBProgressWebView::webViewDidFinishLoad(kit::WebView&)
{
    // Ends the hand-over: from here on the inner view's next load is downloaded again.
    m_operation.reset();
    m_operationPushed = false;
    m_loading = false;
    m_progressBar->setProgress(1.0);
    if (auto d = delegate()) {
        d->progress(*this, m_progressBar->progress());
        d->webViewDidFinishLoad(*this);
    }
}

void WQBProgressWebView::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    m_operation.reset();
    m_operationPushed = false;
    m_loading = false;
    // The bar is emptied at once instead of running full, and the delegate hears only the new
    // progress value.
    m_progressBar->setProgress(0, false);
    if (auto d = delegate())
        d->progress(*this, m_progressBar->progress());
}

void WQBProgressWebView::loadRequest(const kit::HttpRequest& request)
{
    m_progressBar->setProgress(0, false);
    m_loading = true;
    cancelDownload();
    // Keeps the view alive until the inner call returns, even if a callback during it drops the
    // last other reference.
    auto keep = shared_from_this();
    m_webView->loadRequest(request);
}

void WQBProgressWebView::stopLoading()
{
    cancelDownload();
    m_loading = false;
    m_webView->stopLoading();
    m_progressBar->setProgress(0, false);
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void WQBProgressWebView::goBack()
{
    if (!canGoBack())
        return;
    cancelDownload();
    // Set only after the check above, since a flag left behind by a refused call would keep the
    // next page out of the history.
    m_URLStackOperation = true;
    --m_URLStackPointer;
    loadRequest(m_URLStack[static_cast<size_t>(m_URLStackPointer)]);
}

void WQBProgressWebView::goForward()
{
    if (!canGoForward())
        return;
    cancelDownload();
    m_URLStackOperation = true;
    ++m_URLStackPointer;
    loadRequest(m_URLStack[static_cast<size_t>(m_URLStackPointer)]);
}

void WQBProgressWebView::reload()
{
    cancelDownload();
    auto* current = currentRequest();
    if (!current)
        return;
    m_URLStackOperation = true;
    // A copy, because current points into m_URLStack and a push or pop there would invalidate it.
    kit::HttpRequest request = *current;
    loadRequest(request);
}

const kit::HttpRequest* WQBProgressWebView::currentRequest() const
{
    if (m_URLStackPointer < 0 || m_URLStack.empty())
        return nullptr;
    return &m_URLStack[static_cast<size_t>(m_URLStackPointer)];
}

void WQBProgressWebView::pushRequest(const kit::HttpRequest& request)
{
    if (request.url == "about:blank")
        return;
    // Drops the entries ahead of the current one: 5 entries at pointer 2 shrink to 3 before the
    // new one becomes the fourth. The initial pointer of -1 gives size 0.
    m_URLStack.resize(static_cast<size_t>(m_URLStackPointer + 1));
    m_URLStack.push_back(request);
    // The oldest entries go first, so the pointer set below is always that of the newest.
    while (m_URLStack.size() > MaximumHistory)
        m_URLStack.erase(m_URLStack.begin());
    m_URLStackPointer = static_cast<long>(m_URLStack.size()) - 1;
}
