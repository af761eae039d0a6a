#pragma once

#include "kit/base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {
class TestHooks;
}

// The service's own values, kept in one place: the resource file "service.json"; none of them is
// written in the code. The API root can be replaced for a run by $KAXOLIN_API_ROOT (the local
// stand-in of the service on a loopback address).
struct ServiceSettings {
    // The API root: an https address ending in "/"; plain http only for a loopback host.
    std::string apiRoot;
    // The 16-character key of the password cipher, shared with the server.
    std::string cipherKey;
    // The suffix of the login digest, shared with the server.
    std::string loginSalt;
    // The mail domain ("@" and a domain) the server gives automatically created accounts.
    std::string placeholderMailDomain;
    // The app's page in the app store, opened by the update alert.
    std::string appStoreURL;
    // The static image host, ending in "/", under which team logos lie ("team/b/<logo id>.png"):
    // https, or http for a loopback host. A run against a local stand-in ($KAXOLIN_API_ROOT) takes
    // that root, which serves the logos itself. Empty when the value fails the check: no logo loads.
    std::string staticImageHost;

    // The settings of this run, read once (thread-safe). A missing or unreadable file, or an API
    // root that fails the check, leaves the affected values empty: calls then fail as bad addresses.
    static ServiceSettings current();
    // Replaces the settings of this run (tests, the local stand-in); the API root is not checked.
    static void setCurrent(ServiceSettings);

    static kit::Result<ServiceSettings> load(const std::filesystem::path& file);
    // The API root as used: https, or http for localhost / 127.0.0.0/8 / [::1]; "/" appended when
    // missing. An error for anything else.
    static kit::Result<std::string> checkedApiRoot(std::string_view);

private:
    friend class kit::TestHooks;
    // Forgets a replacement; the next current() reads the file again.
    static void reset();
};
