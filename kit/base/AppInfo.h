#pragma once

#include <string>

namespace kit {

// What the running app says of itself: its name as the user sees it and its short version
// ("1.0.0"), both fixed when it is built.
class AppInfo {
public:
    static std::string name();
    static std::string shortVersion();
};

}
