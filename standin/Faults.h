#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Faults a developer or a test asks for: the next calls of an operation (or of every operation)
// answer as the service does when something is wrong, instead of running the handler.
// Thread-safe: set from a test or the control path while calls are served.
class Faults {
public:
    enum class Kind {
        UpdateRequired, // {"status":777}: the app must be updated
        Maintenance, // {"status":888}: the service is under maintenance
        InvalidToken, // {"status":401,"error":"INVALID_TOKEN"}: the session ends at once
        Expired, // {"status":401}: the token has expired (the app renews it)
        Unavailable, // a plain HTML page with HTTP status 503
    };

    // `operation` is "v1/user/login", "user/login" (every version) or "*" (every operation);
    // `times` < 0 for as long as the fault is set.
    void set(std::string operation, Kind kind, int times = -1);
    void clear();
    // The fault for this call, counting it down; none when no fault applies.
    std::optional<Kind> take(std::string_view version, std::string_view path);

    // "777", "888", "INVALID_TOKEN", "401", "503" (or "update", "maintenance", "expired", "unavailable").
    static std::optional<Kind> parseKind(std::string_view text);
    // Reads "OPERATION=KIND[:TIMES]" as given on the command line.
    bool parseRule(std::string_view rule);

private:
    struct Rule {
        std::string operation;
        Kind kind;
        int times;
    };
    std::mutex m_mutex;
    std::vector<Rule> m_rules;
};

} // namespace standin
