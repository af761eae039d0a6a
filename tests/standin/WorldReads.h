#pragma once

#include "standin/Server.h"

#include <optional>
#include <string>

namespace standintest {

// The stand-in's request threads change its world under the world lock; a test that looks at
// it while the server runs takes the same lock and keeps a copy, never a pointer into it.

inline std::optional<standin::User> userOf(standin::Server& server, std::int64_t id)
{
    return server.withWorld([&]() -> std::optional<standin::User> {
        const standin::User* user = server.users().find(id);
        return user ? std::optional(*user) : std::nullopt;
    });
}

inline std::optional<standin::User> userWithMobile(standin::Server& server, const std::string& mobile)
{
    return server.withWorld([&]() -> std::optional<standin::User> {
        const standin::User* user = server.users().findByMobile(mobile);
        return user ? std::optional(*user) : std::nullopt;
    });
}

inline std::int64_t coinsOf(standin::Server& server, std::int64_t id)
{
    return server.withWorld([&] { return server.users().coins(id); });
}

inline bool tokenIsValid(standin::Server& server, const std::string& token)
{
    return server.withWorld([&] {
        return server.sessions().check(token, server.clock().now()) == standin::Sessions::Check::Valid;
    });
}

} // namespace standintest
