#pragma once

#include "kit/base/Result.h"

#include <filesystem>
#include <string>

// The app's own keys with the outside services (usage analytics, push client, sharing kit) and
// the addresses the sharing kit is configured with, kept out of the code in the resource file
// "outside_services.json". The shipped values are placeholders: the outside services here are
// local stand-ins that reach no provider.
struct OutsideServiceSettings {
    // The app key of the analytics reporter, the push client and the sharing kit.
    std::string appKey;
    std::string qqAppId;
    std::string qqAppKey;
    // The sharing service's callback page for Sina Weibo single sign-on.
    std::string sinaRedirectURL;
    // The product's web site, given to the QQ share target.
    std::string webSiteURL;
    // The app's version as reported to the analytics service.
    std::string appVersion;

    // The settings of the resource file; empty values when it is missing or unreadable.
    static OutsideServiceSettings current();
    static kit::Result<OutsideServiceSettings> load(const std::filesystem::path& file);
};
