#pragma once

#include <ctime>
#include <string>

namespace standin {

// Dates as HTTP writes them: the preferred form of RFC 9110 (5.6.7, IMF-fixdate), always in GMT
// and in English whatever the locale, such as "Sun, 06 Nov 1994 08:49:37 GMT".
class HttpDate {
public:
    // The date `seconds` after 1970 began (UTC).
    static std::string format(std::time_t seconds);
    // The date of the system's clock now: what an answer's "Date" tells.
    static std::string now();
};

} // namespace standin
