#include "kit/services/SystemURLOpener.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/URL.h"
#include "kit/ui/AlertView.h"

#include <gio/gio.h>

namespace kit {

bool SystemURLOpener::canOpenURL(const std::string& text)
{
    auto url = URL::parse(text);
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

bool SystemURLOpener::openURL(const std::string& url)
{
    if (!canOpenURL(url)) {
        auto alert = std::make_shared<AlertView>(localizedString("open_url_refused_title"), format(localizedString("open_url_refused_message"), { url }),
            std::weak_ptr<AlertViewDelegate>(), localizedString("open_url_refused_ok"), std::vector<std::string> {});
        alert->show();
        return false;
    }
    DispatchQueue::global().async([url] {
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
            std::string message = error ? error->message : std::string();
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
