#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace standin {

class SqlConnection;
class StateReader;
class Storage;

// The access tokens handed out at sign-in. A token is valid until its expiry; its renewal secret
// gets a fresh token and secret ("user/revoke_token") for as long as the user stays signed in.
// The app renews call by call, so the calls of a moment that found the token expired all renew,
// with the old secret or with the new one when another renewal reached the app first, and their
// answers may arrive in any order: a secret whose token has not expired gives that token back
// unchanged, and for ReuseGrace seconds after a renewal the old token answers as expired (not as
// unknown, which ends the app's session) and the used secret gives the token its use gave (or
// what that was renewed to since). So every call of the moment ends on one token. Guarded by the
// server's world lock. With a storage, tokens are written to the table "sessions" as they are
// issued and ended.
class Sessions {
public:
    struct Access {
        std::string token;
        std::string secret;
        double expires = 0; // seconds since 1970
    };
    enum class Check { Valid,
        Expired,
        Unknown };

    static constexpr double ReuseGrace = 60;

    explicit Sessions(double lifetime = 7200)
        : m_lifetime(lifetime)
    {
    }
    void setLifetime(double seconds) { m_lifetime = seconds; }
    double lifetime() const { return m_lifetime; }

    // A new token and secret for the user, valid for the lifetime from `now`.
    Access issue(std::int64_t userId, double now);
    // What the token is at `now`; `userId` is set for a valid or an expired token.
    Check check(std::string_view token, double now, std::int64_t* userId = nullptr) const;
    // A new token and secret for the holder of `secret` once its token has expired (the old token
    // stops working; the secret gives the same again within ReuseGrace), the token as it is before;
    // none for an unknown or spent secret.
    std::optional<Access> renew(std::string_view secret, double now, std::int64_t* userId = nullptr);
    // Ends every token of the user (logout, password change).
    void endAll(std::int64_t userId);
    // Ends one token and its secret (logout of one device).
    void endToken(std::string_view token);
    // The access of a token as the answers carry it: {"token","secret","expires"}.
    std::optional<Access> find(std::string_view token) const;

    static nlohmann::json accessJson(const Access& access);

    void setStorage(Storage* storage) { m_storage = storage; }
    // The table of a new database, and every token written into it.
    void createTable() const;
    void writeAll() const;
    // Replaces the tokens with the database's.
    void load(SqlConnection&);
    // Replaces every token with those of a state file of an earlier stand-in; throws StateError for
    // a value not of its type.
    void fromJson(const StateReader&);

private:
    struct Entry {
        std::int64_t userId = 0;
        std::string secret;
        double expires = 0;
    };
    // Hashes a token looked up as a std::string_view without making a string of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view> {}(text); }
    };
    using Tokens = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;
    double m_lifetime = 7200;
    // Token -> entry: every call's sign-in looks its token up, at most one miss of the cache (a
    // tree of a few hundred tokens went through a dozen). writeAll() writes them in token order.
    Tokens m_tokens;
    std::map<std::string, std::string, std::less<>> m_secrets; // secret -> token
    Storage* m_storage = nullptr;
    // Secrets used for a renewal: the token it gave, and until when the secret gives it again.
    struct Spent {
        std::string token;
        double until = 0;
    };
    std::map<std::string, Spent, std::less<>> m_spentSecrets;
    // Tokens replaced by a renewal: whose they were, the token that replaced them, and until when
    // they answer as expired.
    struct Replaced {
        std::int64_t userId = 0;
        std::string successor;
        double until = 0;
    };
    std::map<std::string, Replaced, std::less<>> m_replacedTokens;
};

} // namespace standin
