#pragma once

#include "kit/base/Error.h"

#include <optional>
#include <string>

// The service's own errors. Screens show an error's message in their progress HUD and recognise
// business errors by comparing it with the localized text of a key (such as "RACE_DELETED").
inline constexpr const char* RequestionErrorDomain = "RequestionErrorDomain";

enum class RequestionError : long {
    Unreadable = 11, // the answer cannot be read
    PasswordCipher = 12, // a password field cannot be encrypted; nothing was sent
    PhotoEncoding = 13, // a photo cannot be encoded for upload; nothing was sent
    SessionExpired = 401,
    NeedUpdateApp = 777,
    ServerUnderMantance = 888,
    Business = 999, // the message is the localized text of the server's key
};

// An error of that domain and code carrying the message (none: no message).
kit::Error errorWithDomain(std::string domain, long code, std::optional<std::string> message);

bool sessionExpired(const kit::Error&);
bool needUpdateApp(const kit::Error&);
bool serverUnderMantance(const kit::Error&);
