#pragma once

#include "kit/net/HttpHeaders.h"

#include <string>
#include <vector>

namespace kit {

// What the "User-Agent" header names: the executable, its version, the device model, the system's
// version and the screen scale.
struct UserAgentParts {
    std::string executableName;
    std::string version;
    std::string model;
    std::string systemVersion;
    double scale = 2.0;

    // This process on this machine (name of the executable, the app's version, uname's machine
    // and release), at the given scale.
    static UserAgentParts current(double scale = 2.0);
};

// "name/version (model; iOS system; Scale/2.00)"
std::string userAgent(const UserAgentParts&);
// "zh-Hans;q=1, en;q=0.9": at most six languages, q falling from 1 by 0.1.
std::string acceptLanguage(const std::vector<std::string>& preferredLanguages);

// "User-Agent" for this process and "Accept-Language" for the preferred languages of the strings
// tables: the headers every call of the HTTP client carries unless told otherwise.
HttpHeaders defaultHeaders(double scale = 2.0);

}
