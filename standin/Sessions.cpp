/*
 * Issues, checks, renews and ends access tokens held in memory, and mirrors that in the table when
 * a storage is set. Two maps belong together, token to entry and secret to token, so a change to
 * one needs its counterpart in the other. A renewal removes the old pair and leaves two
 * short-lived records, one for the old token and one for the used secret, which check() and
 * renew() consult. Those records are held in memory alone.
 */
#include "standin/Sessions.h"

#include "standin/StateReader.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace standin {

namespace {

// Each byte gives two digits, high half first: 0xA7 becomes "a7", and 20 bytes make 40 digits. If
// the generator fails this throws, so the zero-filled buffer never becomes a token.
std::string randomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (unsigned char c : raw) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace

// The expiry is rounded down to a whole second: at 1000.7 with a lifetime of 7200 it is 8200. A
// later setLifetime() does not move it.
Sessions::Access Sessions::issue(std::int64_t userId, double now)
{
    Access access { randomHex(20), randomHex(20), std::floor(now + m_lifetime) };
    m_tokens[access.token] = Entry { userId, access.secret, access.expires };
    m_secrets[access.secret] = access.token;
    if (m_storage)
        m_storage->write("INSERT INTO sessions (token, user_id, secret, expires) VALUES (?, ?, ?, ?)", { access.token, userId, access.secret, access.expires });
    return access;
}

// A token is expired from its expiry on: with expires 8200, it is valid at 8199.9 and not at 8200.
// One missing from m_tokens may have been replaced; `until` is compared here because a lapsed
// record can linger until the next renew().
Sessions::Check Sessions::check(std::string_view token, double now, std::int64_t* userId) const
{
    auto it = m_tokens.find(token);
    if (it == m_tokens.end()) {
        auto replaced = m_replacedTokens.find(token);
        if (replaced == m_replacedTokens.end() || now >= replaced->second.until)
            return Check::Unknown;
        if (userId)
            *userId = replaced->second.userId;
        return Check::Expired;
    }
    if (userId)
        *userId = it->second.userId;
    return now < it->second.expires ? Check::Valid : Check::Expired;
}

std::optional<Sessions::Access> Sessions::renew(std::string_view secret, double now, std::int64_t* userId)
{
    // Clearing lapsed records first spares the lookups below a time check. A record made at 1000
    // is gone at exactly 1060.
    std::erase_if(m_spentSecrets, [now](const auto& spent) { return now >= spent.second.until; });
    std::erase_if(m_replacedTokens, [now](const auto& replaced) { return now >= replaced.second.until; });
    if (auto spent = m_spentSecrets.find(secret); spent != m_spentSecrets.end()) {
        // What the secret gave, or what that was renewed to since.
        std::string given = spent->second.token;
        // With a lifetime of 20, let token A be renewed to B at 100 and B to C at 125: A's secret
        // used at 130 starts from B and ends at C. Each step leads to a token issued later, so the
        // loop ends.
        for (auto replaced = m_replacedTokens.find(given); replaced != m_replacedTokens.end(); replaced = m_replacedTokens.find(given))
            given = replaced->second.successor;
        auto access = find(given);
        // A token ended since the renewal gives none, so a spent secret cannot undo a logout. When
        // there is one, the second lookup cannot miss.
        if (access && userId)
            *userId = m_tokens.find(access->token)->second.userId;
        return access;
    }
    auto it = m_secrets.find(secret);
    if (it == m_secrets.end())
        return std::nullopt;
    auto tokenIt = m_tokens.find(it->second);
    if (tokenIt == m_tokens.end())
        return std::nullopt;
    std::int64_t owner = tokenIt->second.userId;
    if (userId)
        *userId = owner;
    // A token that has not expired is given back as it is: another call of the moment renewed it
    // already, and replacing it would send the calls under way with it back for a renewal of their
    // own.
    if (now < tokenIt->second.expires)
        return Access { tokenIt->first, tokenIt->second.secret, tokenIt->second.expires };
    // Both are copied before the erasures, which destroy the key tokenIt refers to, and then serve
    // as keys of the two records.
    std::string used(secret);
    std::string old = tokenIt->first;
    if (m_storage)
        m_storage->write("DELETE FROM sessions WHERE token = ?", { old });
    m_tokens.erase(tokenIt);
    m_secrets.erase(it);
    Access fresh = issue(owner, now);
    m_replacedTokens[old] = Replaced { owner, fresh.token, now + ReuseGrace };
    m_spentSecrets[used] = Spent { fresh.token, now + ReuseGrace };
    return fresh;
}

// With the replaced records gone, the user's old tokens answer as unknown at once. Spent secrets
// may stay: the tokens they lead to are no longer in m_tokens, so renew() gives none for them.
void Sessions::endAll(std::int64_t userId)
{
    if (m_storage)
        m_storage->write("DELETE FROM sessions WHERE user_id = ?", { userId });
    std::erase_if(m_replacedTokens, [userId](const auto& replaced) { return replaced.second.userId == userId; });
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        if (it->second.userId == userId) {
            // The secret is read from the entry, so it has to go before the entry does.
            m_secrets.erase(it->second.secret);
            it = m_tokens.erase(it);
        } else {
            ++it;
        }
    }
}

void Sessions::endToken(std::string_view token)
{
    auto it = m_tokens.find(token);
    if (it == m_tokens.end())
        return;
    if (m_storage)
        m_storage->write("DELETE FROM sessions WHERE token = ?", { it->first });
    m_secrets.erase(it->second.secret);
    m_tokens.erase(it);
}

std::optional<Sessions::Access> Sessions::find(std::string_view token) const
{
    auto it = m_tokens.find(token);
    if (it == m_tokens.end())
        return std::nullopt;
    return Access { it->first, it->second.secret, it->second.expires };
}

nlohmann::json Sessions::accessJson(const Access& access)
{
    return { { "token", access.token }, { "secret", access.secret }, { "expires", access.expires } };
}

void Sessions::createTable() const
{
    if (m_storage)
        m_storage->write("CREATE TABLE sessions (token TEXT PRIMARY KEY, user_id INTEGER NOT NULL, secret TEXT NOT NULL UNIQUE, "
                         "expires REAL NOT NULL)");
}

void Sessions::writeAll() const
{
    if (!m_storage)
        return;
    // Pointers are sorted to avoid copying the entries; they stay valid because nothing changes
    // m_tokens meanwhile.
    std::vector<const Tokens::value_type*> ordered;
    ordered.reserve(m_tokens.size());
    for (const auto& item : m_tokens)
        ordered.push_back(&item);
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* item : ordered)
        m_storage->write("INSERT INTO sessions (token, user_id, secret, expires) VALUES (?, ?, ?, ?)", { item->first, item->second.userId, item->second.secret, item->second.expires });
}

// Both maps are built aside and moved in at the end, so an exception while reading leaves the
// present tokens in place.
void Sessions::load(SqlConnection& connection)
{
    Tokens tokens;
    std::map<std::string, std::string, std::less<>> secrets;
    auto rows = connection.prepare("SELECT token, user_id, secret, expires FROM sessions");
    while (rows.step()) {
        std::string token = rows.text(0);
        std::string secret = rows.text(2);
        secrets[secret] = token;
        tokens[token] = Entry { rows.integer(1), secret, rows.number(3) };
    }
    m_tokens = std::move(tokens);
    m_secrets = std::move(secrets);
}

void Sessions::fromJson(const StateReader& state)
{
    Tokens tokens;
    std::map<std::string, std::string, std::less<>> secrets;
    for (const auto& item : state.elements()) {
        auto token = item["token"];
        auto secret = item["secret"];
        std::string tokenText = token.text();
        std::string secretText = secret.text();
        if (tokenText.empty())
            token.fail("must not be empty");
        if (secretText.empty())
            secret.fail("must not be empty");
        // A repeated token or secret would overwrite the earlier one and leave the two maps out of
        // step.
        if (tokens.contains(tokenText))
            token.fail("is given twice");
        if (secrets.contains(secretText))
            secret.fail("is given twice");
        // An entry without "expires" gets 0 and so counts as expired today, but its secret can
        // still renew it.
        tokens[tokenText] = Entry { item["user_id"].integer(), secretText, item.number("expires", 0.0) };
        secrets[secretText] = tokenText;
    }
    m_tokens = std::move(tokens);
    m_secrets = std::move(secrets);
}

} // namespace standin
