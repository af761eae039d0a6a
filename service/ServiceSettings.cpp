#include "service/ServiceSettings.h"

#include "kit/base/Json.h"
#include "kit/base/Resources.h"
#include "kit/store/Files.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr const char* ErrorDomain = "ServiceSettings";

std::mutex g_mutex;
std::optional<ServiceSettings> g_current;

std::optional<std::string> urlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    std::string out = text;
    curl_free(text);
    return out;
}

bool isLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;
    // A dotted IPv4 address in 127.0.0.0/8: four numbers of 0 to 255, the first 127.
    std::vector<int> parts;
    size_t start = 0;
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string::npos)
            end = host.size();
        auto part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parts.push_back(std::stoi(part));
        start = end + 1;
    }
    return parts.size() == 4 && parts[0] == 127 && parts[1] <= 255 && parts[2] <= 255 && parts[3] <= 255;
}

std::string textOf(const kit::Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}

kit::Result<std::string> ServiceSettings::checkedApiRoot(std::string_view root)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    std::string text(root);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return kit::Error { ErrorDomain, 1, "the API root is not an address" };
    auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    auto host = urlPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return kit::Error { ErrorDomain, 1, "the API root has no host" };
    if (*scheme != "https" && !(*scheme == "http" && isLoopbackHost(*host)))
        return kit::Error { ErrorDomain, 2, "the API root must use https" };
    if (urlPart(url.get(), CURLUPART_QUERY) || urlPart(url.get(), CURLUPART_FRAGMENT))
        return kit::Error { ErrorDomain, 1, "the API root has a query or fragment" };
    if (text.back() != '/')
        text.push_back('/');
    return text;
}

kit::Result<ServiceSettings> ServiceSettings::load(const std::filesystem::path& file)
{
    auto bytes = kit::readFile(file);
    if (!bytes)
        return bytes.error();
    auto json = kit::parseJson(kit::toString(*bytes));
    if (!json)
        return json.error();
    if (!json->is_object())
        return kit::Error { ErrorDomain, 3, "the settings file holds no object" };
    ServiceSettings settings;
    settings.cipherKey = textOf(*json, "cipher_key");
    settings.loginSalt = textOf(*json, "login_salt");
    settings.placeholderMailDomain = textOf(*json, "placeholder_mail_domain");
    settings.appStoreURL = textOf(*json, "app_store_url");
    std::string root = textOf(*json, "api_root");
    if (const char* env = std::getenv("KAXOLIN_API_ROOT"); env && *env)
        root = env;
    // A root that fails the check is left empty: no call leaves the app for an unchecked address.
    if (auto checked = checkedApiRoot(root))
        settings.apiRoot = std::move(checked).value();
    return settings;
}

ServiceSettings ServiceSettings::current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current) {
        auto loaded = load(kit::Resources::path("service.json"));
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
