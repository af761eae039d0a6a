#pragma once

#include "standin/community/CommunityStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace standin {

class Context;
class MatchesModule;

// Writes the community's records in the service's JSON, with the keys the app reads: users, rank
// rows, news posts with their pictures, comments with the comment they answer, tips, messages,
// coin transactions and mall products. Ids, counts, coins and rates go out as text; times as
// seconds since 1970 eight hours ahead, the way the service sends them (the app takes them back).
// What depends on who asks (followed, bought) is written for `viewer`.
class CommunityJson {
public:
    CommunityJson(const Context& context, const CommunityStore& store, const MatchesModule& matches, double now, std::optional<std::int64_t> viewer)
        : m_context(context)
        , m_store(store)
        , m_matches(matches)
        , m_now(now)
        , m_viewer(viewer)
    {
    }

    static constexpr double serviceShift = 8 * 3600;
    // How deep a chain of answered comments is written.
    static constexpr int replyDepth = 4;

    // The sums of a user's settled tips over a period back from now.
    using RateTotals = CommunityStore::SettledTotals;
    // What a user's answer shows, taken from the world (under its lock) so that it can be written
    // without it.
    struct UserFacts {
        std::int64_t id = 0;
        std::string userName;
        std::string photo; // the address
        std::int64_t coins = 0;
        bool followed = false; // by the viewer
        std::int64_t posts = 0;
        std::int64_t tips = 0;
        std::int64_t followers = 0;
        std::int64_t following = 0;
        RateTotals rates[3]; // the week, the month, the quarter
    };
    // What a tip's answer shows, without its match.
    struct TipFacts {
        CommunityStore::Tip tip;
        bool canView = false; // the viewer may see what is charged for
        bool readable = false; // its pick goes out
        std::optional<UserFacts> user; // the tipster
    };
    std::optional<UserFacts> userFacts(std::int64_t id) const;
    TipFacts tipFacts(const CommunityStore::Tip&) const;
    // Written from the facts alone: no world lock needed.
    static nlohmann::json userJson(const UserFacts&);
    static nlohmann::json tipJson(const TipFacts&);
    // The same tip as JSON text, byte for byte what tipJson(facts).dump() writes (bytes that are no
    // UTF-8 replaced), appended to `out`, made without the intermediate object.
    static void appendTipText(std::string& out, const TipFacts&);
    static nlohmann::json ratesJson(const RateTotals (&rates)[3]);

    // A user as others see them, with "is_followed", counts and return rates; an empty object for
    // an unknown id.
    nlohmann::json user(std::int64_t id) const;
    // A row of a professional or loser rank list: the rates at the top level, the user nested.
    nlohmann::json rankRow(std::int64_t id) const;
    nlohmann::json picture(const CommunityStore::Picture&) const;
    nlohmann::json post(const CommunityStore::NewsPost&) const;
    nlohmann::json comment(const CommunityStore::Comment&, int depth = replyDepth) const;
    // A tip, with its tipster and its match.
    nlohmann::json tip(const CommunityStore::Tip&) const;
    nlohmann::json message(const CommunityStore::Message&) const;
    nlohmann::json transaction(const CommunityStore::Transaction&) const;
    nlohmann::json product(const CommunityStore::Product&) const;

    // The return and win rates and tip counts of a user's settled tips over the last week, month
    // and quarter (keys "week_yinglilv", "month_shenglv", "quarter_cnt" ...), as text.
    nlohmann::json rates(std::int64_t id) const;
    // The return rate over the days back from now, as a number (0 with no settled tip).
    double returnRate(std::int64_t id, int days) const;

    bool canView(const CommunityStore::Tip&) const;
    // Whether the match has ended by now (an unknown match has not).
    bool matchIsOver(std::int64_t raceId) const;
    static std::string text(std::int64_t value) { return std::to_string(value); }
    static long long serviceTime(double time) { return static_cast<long long>(time + serviceShift); }

private:
    nlohmann::json race(std::int64_t id) const;
    void rateTotals(std::int64_t id, RateTotals (&rates)[3]) const;

    const Context& m_context;
    const CommunityStore& m_store;
    const MatchesModule& m_matches;
    double m_now = 0;
    std::optional<std::int64_t> m_viewer;
    mutable std::map<std::int64_t, std::optional<UserFacts>> m_users; // written once per writer
};

}
