#pragma once

#include <filesystem>

namespace kit {

// The app's private folders under the XDG base directories ($XDG_CONFIG_HOME/kaxolin,
// $XDG_DATA_HOME/kaxolin, $XDG_CACHE_HOME/kaxolin), created with mode 0700 on first use. Without
// the XDG variable the base is under $HOME, and without $HOME under the home folder the password
// database gives the user; never under a shared temporary folder.
//
// An app folder that already exists must belong to this user and be writable by nobody else; one
// that is readable by others is made private (mode 0700). A folder that fails the check (or that
// has no home to live in) is refused: the functions then return an empty path, and the stores keep
// their data in memory for the run. Tests move them all under one root with setRoot().
class AppDirectories {
public:
    static std::filesystem::path config();
    static std::filesystem::path data();
    static std::filesystem::path cache();
    // Puts config, data and cache under root/config, root/data and root/cache; empty restores XDG.
    static void setRoot(const std::filesystem::path& root);
};

}
