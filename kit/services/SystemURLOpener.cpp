/*
 * Opens web addresses with the desktop's default program and explains in an alert when that is not
 * possible. openURL first filters the address with canOpenURL; a refused one gets an alert at
 * once, worded with the help of isStoreURL. An accepted one is launched on a background queue, and
 * a failure there returns to the main thread as a second alert.
 */
#include "kit/services/SystemURLOpener.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/base/SharedLibrary.h"
#include "kit/net/URL.h"
#include "kit/ui/AlertView.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

// GIO's opener of addresses, from GIO opened when an address is first opened rather than linked
// into every start; null when it cannot be opened.
decltype(&g_app_info_launch_default_for_uri) launcher()
{
    // The static is initialized once, even when several queue threads arrive together. A failed
    // lookup is kept as null and not tried again.
    static const auto function = []() -> decltype(&g_app_info_launch_default_for_uri) {
        decltype(&g_app_info_launch_default_for_uri) launch = nullptr;
        SharedLibrary("libgio-2.0.so.0").resolve(launch, "g_app_info_launch_default_for_uri");
        return launch;
    }();
    return function;
}

}

bool SystemURLOpener::canOpenURL(const std::string& text)
{
    auto url = URL::parse(text);
    // A host is required as well as a web scheme, so "mailto:" addresses and web addresses without
    // a host are both refused.
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

bool SystemURLOpener::isStoreURL(const std::string& text)
{
    auto url = URL::parse(text);
    if (!url)
        return false;
    std::string scheme = url->scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "itms-apps" || scheme == "itms-appss" || scheme == "itms";
}

// True means only that the address was handed to the queue; a later launch failure reaches the
// user through the alert, not the caller.
bool SystemURLOpener::openURL(const std::string& url)
{
    if (!canOpenURL(url)) {
        // A store page has no program here; saying so is clearer than its address.
        std::string message = isStoreURL(url) ? localizedString("open_url_store_message") : format(localizedString("open_url_refused_message"), { url });
        auto alert = std::make_shared<AlertView>(localizedString("open_url_refused_title"), message, std::weak_ptr<AlertViewDelegate>(),
            localizedString("open_url_refused_ok"), std::vector<std::string> {});
        alert->show();
        return false;
    }
    // The address is captured by value because the caller's string may be gone when the task runs.
    DispatchQueue::global().async([url] {
        GError* error = nullptr;
        auto launch = launcher();
        if (!launch || !launch(url.c_str(), nullptr, &error)) {
            // The error stays null when the launcher itself is missing, hence the fixed text. The
            // message is copied before the error is freed.
            std::string message = error ? error->message : std::string("GIO cannot be opened");
            if (error)
                g_error_free(error);
            DispatchQueue::asyncMain([url, message] {
                auto alert = std::make_shared<AlertView>(localizedString("open_url_failed_title"), format(localizedString("open_url_failed_message"), { url, message }),
                    std::weak_ptr<AlertViewDelegate>(), localizedString("open_url_refused_ok"), std::vector<std::string> {});
                alert->show();
            });
        }
    });
    return true;
}

}
