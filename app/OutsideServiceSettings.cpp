#include "app/OutsideServiceSettings.h"

#include "kit/base/Json.h"
#include "kit/base/Resources.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* ErrorDomain = "OutsideServiceSettings";

std::string textOf(const kit::Json& json, const char* key)
{
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}

OutsideServiceSettings OutsideServiceSettings::current()
{
    auto loaded = load(kit::Resources::path("outside_services.json"));
    return loaded ? std::move(loaded).value() : OutsideServiceSettings {};
}

kit::Result<OutsideServiceSettings> OutsideServiceSettings::load(const std::filesystem::path& file)
{
    auto bytes = kit::readFile(file);
    if (!bytes)
        return bytes.error();
    auto json = kit::parseJson(kit::toString(*bytes));
    if (!json)
        return json.error();
    if (!json->is_object())
        return kit::Error { ErrorDomain, 1, "the settings file holds no object" };
    OutsideServiceSettings settings;
    settings.appKey = textOf(*json, "app_key");
    settings.qqAppId = textOf(*json, "qq_app_id");
    settings.qqAppKey = textOf(*json, "qq_app_key");
    settings.sinaRedirectURL = textOf(*json, "sina_redirect_url");
    settings.webSiteURL = textOf(*json, "web_site_url");
    settings.appVersion = textOf(*json, "app_version");
    return settings;
}
