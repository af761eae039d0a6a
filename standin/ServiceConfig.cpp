/*
 * Reads the shared service values from a JSON file, keeping the built-in default for a value that
 * is absent or not text.
 */
#include "standin/ServiceConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace standin {

std::optional<ServiceConfig> ServiceConfig::load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    // With exceptions off, a parse failure yields a discarded value, which is_object() turns away
    // along with arrays and plain values.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    ServiceConfig config;
    auto text = [&](const char* key, std::string& into) {
        if (auto it = json.find(key); it != json.end() && it->is_string())
            into = it->get<std::string>();
    };
    text("cipher_key", config.cipherKey);
    text("login_salt", config.loginSalt);
    text("placeholder_mail_domain", config.placeholderMailDomain);
    return config;
}

std::filesystem::path ServiceConfig::defaultFile()
{
    return std::filesystem::path(KAXOLIN_STANDIN_RESOURCE_DIR) / "service.json";
}

} // namespace standin
