#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace standin::core {

// The verification codes the stand-in "sends" (no SMS or mail: the server prints them). A code is
// for one purpose and one address, lives ten minutes of the stand-in clock and is used once.
class VerifyCodes {
public:
    enum class Check { Valid,
        Wrong,
        Expired };
    static constexpr double Lifetime = 600;

    // Empty for random six-digit codes; else every code is this one (tests).
    void setFixedCode(std::string code) { m_fixed = std::move(code); }
    std::uint64_t seed() const { return m_counter; }

    // A new code for `purpose` ("signup", "reset", "bind_mobile", "bind_email") and `address`.
    std::string issue(std::string_view purpose, std::string_view address, double now);
    // Checks a code; a valid one is used up.
    Check take(std::string_view purpose, std::string_view address, std::string_view code, double now);

private:
    struct Entry {
        std::string code;
        double expires = 0;
    };
    std::string m_fixed;
    std::uint64_t m_counter = 0;
    std::map<std::pair<std::string, std::string>, Entry> m_codes;
};

} // namespace standin::core
