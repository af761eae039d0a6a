/*
 * Reads the outside services' keys and addresses from a JSON resource into a plain struct. load
 * hands a failed read to its caller as an error, while current drops that error and falls back to
 * a default struct, so its callers have no failure to handle.
 */
#include "app/OutsideServiceSettings.h"

#include "kit/base/Json.h"
#include "kit/base/Resources.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

OutsideServiceSettings OutsideServiceSettings::current()
{
    auto loaded = load(kit::Resources::path("outside_services.json"));
    return loaded ? std::move(loaded).value() : OutsideServiceSettings {};
}

kit::Result<OutsideServiceSettings> OutsideServiceSettings::load(const std::filesystem::path& file)
{
    auto json = kit::readJsonObjectFile(file);
    // Leaves before any field is set, so a failed read never yields half-filled settings.
    if (!json)
        return json.error();
    OutsideServiceSettings settings;
    settings.appKey = kit::textMember(*json, "app_key");
    settings.qqAppId = kit::textMember(*json, "qq_app_id");
    settings.qqAppKey = kit::textMember(*json, "qq_app_key");
    settings.sinaRedirectURL = kit::textMember(*json, "sina_redirect_url");
    settings.webSiteURL = kit::textMember(*json, "web_site_url");
    settings.appVersion = kit::textMember(*json, "app_version");
    return settings;
}
