#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace standin {

// The values the app and the stand-in share, read from the app's resource file "service.json":
// the password cipher's key, the login digest's salt, the placeholder mail domain.
struct ServiceConfig {
    std::string cipherKey = "4730918265031947";
    std::string loginSalt = "QbRtuX";
    std::string placeholderMailDomain = "@kaxolin.invalid";

    // The file's values over the defaults; none when the file cannot be read or parsed.
    static std::optional<ServiceConfig> load(const std::filesystem::path& file);
    // The resource file of the source tree the stand-in was built from.
    static std::filesystem::path defaultFile();
};

} // namespace standin
