#pragma once

#include <string>

namespace kit {

// Opens addresses outside the app, as the host's kit::Application URL opener: an http or https
// address goes to the desktop's default handler for it (GIO, from a background queue, so a slow
// handler never holds the main thread); any other scheme (a store's own, a file) is refused, and
// the user is told in an alert: that this desktop has no app store for a store's page, the address
// for anything else. Tests keep the application's recording instead.
class SystemURLOpener {
public:
    // Whether an address is one the desktop is handed: http or https, any case.
    static bool canOpenURL(const std::string& url);
    // Whether an address is a page of the phone's app store ("itms-apps" and the like), which no
    // program here opens.
    static bool isStoreURL(const std::string& url);
    // Hands the address over, or refuses it and tells the user; true when handed over. Main thread.
    static bool openURL(const std::string& url);
};

}
