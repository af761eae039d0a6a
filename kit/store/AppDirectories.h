#pragma once

#include <filesystem>

namespace kit {

// The app's private folders under the XDG base directories ($XDG_CONFIG_HOME/kaxolin,
// $XDG_DATA_HOME/kaxolin, $XDG_CACHE_HOME/kaxolin), created with mode 0700 on first use.
// Tests move them all under one root with setRoot().
class AppDirectories {
public:
    static std::filesystem::path config();
    static std::filesystem::path data();
    static std::filesystem::path cache();
    // Puts config, data and cache under root/config, root/data and root/cache; empty restores XDG.
    static void setRoot(const std::filesystem::path& root);
};

}
