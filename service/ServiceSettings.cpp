/*
 * Reads the service settings from a JSON file and keeps one shared copy behind a mutex. load()
 * takes the values from the file, lets an environment variable replace both addresses and passes
 * each through checkedApiRoot(). current() loads on first use and returns a copy, so settings a
 * caller already holds do not change when setCurrent() replaces the shared ones or reset() drops
 * them.
 */
#include "service/ServiceSettings.h"

#include "kit/base/Json.h"
#include "kit/base/Resources.h"
#include "kit/net/URL.h"
#include "kit/store/Files.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

constexpr const char* ErrorDomain = "ServiceSettings";

std::mutex g_mutex;
std::optional<ServiceSettings> g_current;

}

kit::Result<std::string> ServiceSettings::checkedApiRoot(std::string_view root)
{
    auto url = kit::URL::parse(root);
    if (!url || url->host().empty())
        return kit::Error { ErrorDomain, 1, "the API root is not an address" };
    if (url->scheme() != "https" && !(url->scheme() == "http" && url->isLoopback()))
        return kit::Error { ErrorDomain, 2, "the API root must use https" };
    // The fragment is looked for in the raw text, so even a bare "#" at the end is refused.
    if (url->query() || root.find('#') != std::string_view::npos)
        return kit::Error { ErrorDomain, 1, "the API root has a query or fragment" };
    std::string text(root);
    if (text.back() != '/')
        text.push_back('/');
    return text;
}
kit::Result<ServiceSettings> ServiceSettings::load(const std::filesystem::path& file)
{
    auto json = kit::readJsonObjectFile(file);
    if (!json)
        return json.error();
    ServiceSettings settings;
    settings.cipherKey = kit::textMember(*json, "cipher_key");
    settings.loginSalt = kit::textMember(*json, "login_salt");
    settings.placeholderMailDomain = kit::textMember(*json, "placeholder_mail_domain");
    settings.appStoreURL = kit::textMember(*json, "app_store_url");
    std::string root = kit::textMember(*json, "api_root");
    std::string imageHost = kit::textMember(*json, "static_image_host");
    // An empty variable counts as unset; a set one is still checked below.
    if (const char* env = std::getenv("KAXOLIN_API_ROOT"); env && *env) {
        root = env;
        imageHost = env;
    }
    // A root that fails the check is left empty: no call leaves the app for an unchecked address.
    if (auto checked = checkedApiRoot(root))
        settings.apiRoot = std::move(checked).value();
    if (auto checked = checkedApiRoot(imageHost))
        settings.staticImageHost = std::move(checked).value();
    return settings;
}

ServiceSettings ServiceSettings::current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current) {
        auto loaded = load(kit::Resources::path("service.json"));
        // A failed load is kept as default settings, so the file is not tried again until reset().
        g_current = loaded ? std::move(loaded).value() : ServiceSettings {};
    }
    return *g_current;
}

void ServiceSettings::setCurrent(ServiceSettings settings)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(settings);
}

void ServiceSettings::reset()
{
    std::lock_guard lock(g_mutex);
    g_current.reset();
}
