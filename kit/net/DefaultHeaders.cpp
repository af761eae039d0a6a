/*
 * Builds the two header fields a client starts with, from the process name, what uname reports and
 * the ordered language list. defaultHeaders() gathers the parts, formats both texts and returns a
 * new HttpHeaders on every call, so nothing is cached here.
 */
#include "kit/net/DefaultHeaders.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"

#include <cerrno>
#include <sys/utsname.h>

namespace kit {

UserAgentParts UserAgentParts::current(double scale)
{
    UserAgentParts parts;
    parts.executableName = program_invocation_short_name ? program_invocation_short_name : "kaxolin";
#ifdef KAXOLIN_VERSION
    parts.version = KAXOLIN_VERSION;
#endif
    utsname names {};
    // When uname fails, model and systemVersion stay empty and the text is still built around
    // them.
    if (uname(&names) == 0) {
        parts.model = names.machine;
        parts.systemVersion = names.release;
    }
    parts.scale = scale;
    return parts;
}

std::string userAgent(const UserAgentParts& parts)
{
    return format("%@/%@ (%@; iOS %@; Scale/%0.2f)", { parts.executableName, parts.version, parts.model, parts.systemVersion, parts.scale });
}

std::string acceptLanguage(const std::vector<std::string>& preferredLanguages)
{
    std::string out;
    // The cap of six keeps q well above zero: index 0 gives 1, index 5 gives 0.5. An empty list
    // gives an empty text.
    for (size_t i = 0; i < preferredLanguages.size() && i < 6; ++i) {
        if (!out.empty())
            out += ", ";
        float q = 1.0f - static_cast<float>(i) * 0.1f;
        out += format("%@;q=%0.1g", { preferredLanguages[i], q });
    }
    return out;
}

HttpHeaders defaultHeaders(double scale)
{
    HttpHeaders headers;
    headers.set("Accept-Language", acceptLanguage(Localization::shared().preferredLanguages()));
    headers.set("User-Agent", userAgent(UserAgentParts::current(scale)));
    return headers;
}

}
