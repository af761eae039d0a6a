#pragma once

#include <filesystem>

namespace kit {

// Where the app's resources (strings tables, images, sounds) are: $KAXOLIN_RESOURCES when set, else
// "resources" beside the executable when present, else the source tree's resources folder.
class Resources {
public:
    static std::filesystem::path directory();
    static void setDirectory(std::filesystem::path); // empty restores the default
    static std::filesystem::path path(const std::filesystem::path& relative) { return directory() / relative; }
};

}
