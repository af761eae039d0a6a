/*
 * Keeps a list of asked-for faults and tells, call by call, whether one applies. parseRule()
 * checks a rule in full before set() appends it; take() walks the list in that order, so the
 * oldest matching rule wins and a later one for the same operation waits until it is used up. One
 * mutex guards the list.
 */
#include "standin/Faults.h"

#include <charconv>

namespace standin {

void Faults::set(std::string operation, Kind kind, int times)
{
    // take() compares with "v1/user/login", which has no slash in front.
    if (!operation.empty() && operation.front() == '/')
        operation.erase(0, 1);
    std::lock_guard lock(m_mutex);
    m_rules.push_back(Rule { std::move(operation), kind, times });
}

void Faults::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

std::optional<Faults::Kind> Faults::take(std::string_view version, std::string_view path)
{
    std::lock_guard lock(m_mutex);
    if (m_rules.empty())
        return std::nullopt;
    std::string full = std::string(version) + "/" + std::string(path);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (it->operation != "*" && it->operation != path && it->operation != full)
            continue;
        // Copied first, since erasing ends the rule. A count of 2 goes to 1, then the second use
        // erases the rule; a negative count stays as it is.
        Kind kind = it->kind;
        if (it->times > 0 && --it->times == 0)
            m_rules.erase(it);
        return kind;
    }
    return std::nullopt;
}

std::optional<Faults::Kind> Faults::parseKind(std::string_view text)
{
    if (text == "777" || text == "update")
        return Kind::UpdateRequired;
    if (text == "888" || text == "maintenance")
        return Kind::Maintenance;
    if (text == "INVALID_TOKEN" || text == "invalid_token")
        return Kind::InvalidToken;
    if (text == "401" || text == "expired")
        return Kind::Expired;
    if (text == "503" || text == "unavailable")
        return Kind::Unavailable;
    return std::nullopt;
}

bool Faults::parseRule(std::string_view rule)
{
    auto equals = rule.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    std::string_view operation = rule.substr(0, equals);
    std::string_view rest = rule.substr(equals + 1);
    int times = -1;
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        std::string_view count = rest.substr(colon + 1);
        // The whole text after the colon must be a positive number: "", "0" and "2x" are refused.
        auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), times);
        if (error != std::errc() || end != count.data() + count.size() || times <= 0)
            return false;
        rest = rest.substr(0, colon);
    }
    auto kind = parseKind(rest);
    if (!kind)
        return false;
    set(std::string(operation), *kind, times);
    return true;
}

} // namespace standin
