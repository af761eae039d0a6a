/*
 * Holds the sharing configuration and the state of a single share sheet, and records what is
 * shared through it. presentShareSheet fills the sheet's fields; pickTarget or copyToPasteboard
 * then ends the sheet through share, which consults the delegate and appends the request. Showing
 * a second sheet simply overwrites the first one's fields. Nothing here locks.
 */
#include "kit/services/SharingKit.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/URL.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Pasteboard.h"

#include <algorithm>
#include <cctype>

namespace kit {

SharingKit& SharingKit::shared()
{
    static auto* kit = new SharingKit;
    return *kit;
}

void SharingKit::setAppKey(std::string key)
{
    m_appKey = std::move(key);
}

void SharingKit::hideTargetsNotInstalled(std::vector<std::string> targets)
{
    m_hiddenTargets = std::move(targets);
}

void SharingKit::enableSinaSingleSignOn(std::string redirectURL)
{
    m_sinaRedirectURL = std::move(redirectURL);
}

void SharingKit::configureQQ(std::string appId, std::string appKey, std::string url)
{
    m_qqAppId = std::move(appId);
    m_qqAppKey = std::move(appKey);
    m_qqURL = std::move(url);
}

bool SharingKit::handleOpenURL(const std::string& text)
{
    // Recorded before parsing, so handledURLs also lists addresses that are refused.
    m_handledURLs.push_back(text);
    auto url = URL::parse(text);
    if (!url)
        return false;
    std::string scheme = url->scheme();
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // The expected scheme is lowered because keys may hold capitals: key "12AB" gives "wb12ab".
    // Without the check for an empty key, a bare "wb" scheme would match.
    if (m_sinaRedirectURL && !m_appKey.empty() && scheme == lower("wb" + m_appKey))
        return true;
    return m_qqAppId && !m_qqAppId->empty() && scheme == lower("tencent" + *m_qqAppId);
}

void SharingKit::presentShareSheet(ViewController*, std::string appKey, std::optional<std::string> text, std::shared_ptr<const Image> image, std::vector<std::string> targets, std::weak_ptr<ShareSheetDelegate> delegate)
{
    // An empty key keeps the configured one; another key replaces it for later sheets and
    // callbacks too.
    if (appKey != m_appKey && !appKey.empty())
        m_appKey = std::move(appKey);
    m_sheetShown = true;
    m_sheetTargets = std::move(targets);
    m_sheetContent = ShareContent { text.value_or(""), std::move(image), {}, {}, m_qqURL.value_or("") };
    m_sheetDelegate = std::move(delegate);
    // Has to come last, since share reads the content and delegate stored above.
    if (m_sheetAnswer == SheetAnswer::CopyToPasteboard)
        copyToPasteboard();
}

void SharingKit::copyToPasteboard()
{
    ShareContent content = share(PasteboardTarget);
    std::string copied = content.text;
    if (!content.url.empty() && copied.find(content.url) == std::string::npos)
        copied += (copied.empty() ? "" : "\n") + content.url;
    Pasteboard::general().setString(copied);
    auto alert = std::make_shared<AlertView>(localizedString("share_copied_title"), format(localizedString("share_copied_message"), { copied }),
        std::weak_ptr<AlertViewDelegate>(), localizedString("share_copied_ok"), std::vector<std::string> {});
    alert->show();
}

std::vector<std::string> SharingKit::offeredTargets() const
{
    if (!m_sheetShown)
        return {};
    std::vector<std::string> out;
    for (const auto& target : m_sheetTargets) {
        // Being on the hidden list is not enough: a listed target is still offered once
        // m_installed contains it.
        bool hidden = std::find(m_hiddenTargets.begin(), m_hiddenTargets.end(), target) != m_hiddenTargets.end() && !m_installed.contains(target);
        if (!hidden)
            out.push_back(target);
    }
    return out;
}

bool SharingKit::pickTarget(const std::string& target)
{
    auto offered = offeredTargets();
    if (std::find(offered.begin(), offered.end(), target) == offered.end())
        return false;
    share(target);
    return true;
}

ShareContent SharingKit::share(const std::string& target)
{
    // Locked once and held to the end, so the delegate cannot disappear between the calls; if it
    // is already gone, the share goes ahead with the content unchanged.
    auto delegate = m_sheetDelegate.lock();
    // The request takes a copy, so the delegate's edits do not reach m_sheetContent.
    ShareRequest request { target, m_sheetContent, false };
    request.direct = delegate && delegate->shouldShareDirectly(target);
    if (delegate)
        delegate->willShareTo(target, request.content);
    // Recorded after willShareTo, so the record holds the content as edited.
    m_requests.push_back(request);
    // The sheet is closed before didFinishShare, so a delegate that presents a new sheet from that
    // callback does not have it cleared here.
    m_sheetShown = false;
    m_sheetDelegate.reset();
    if (delegate)
        delegate->didFinishShare(target, true);
    return request.content;
}

void SharingKit::cancelShareSheet()
{
    m_sheetShown = false;
    m_sheetDelegate.reset();
}

void SharingKit::reset()
{
    *this = SharingKit {};
}

}
