#pragma once

#include "standin/Context.h"
#include "standin/Operation.h"
#include "standin/matches/LiveFeed.h"
#include "standin/matches/MatchWorld.h"
#include "standin/matches/TeamLogo.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace standin {

// The matches of the stand-in: the generated world of leagues, teams and fixtures, every match and
// data-centre operation, the live feed, the team badges, and what users do with matches (their
// favourites and the match analyses they bought), which is what survives a restart (the tables
// "favourites" and "analyses"). A bought analysis is charged in the coin ledger.
//
// The service's calendar (its days of fixtures, "today_date") runs on UTC+8; a day the app asks
// the "diary" for is a day of this machine's calendar (the app runs beside the stand-in).
//
// Matches move on with the clock alone (see Match), so advance() only keeps the days around the
// clock's now made. Handlers that only read run concurrently; the caches of the feed and of the
// badges have locks of their own.
class MatchesModule : public Module {
public:
    struct Options {
        std::filesystem::path dataFolder = WorldData::defaultFolder();
        double density = 1.0; // matches a day against the normal ~55
        std::int64_t analysisPrice = 10; // coins to open one match's analysis
        // Tests: runs when a call has begun writing the full feed (outside the world lock), so
        // that a test can hold the writing open and see what waits for it.
        std::function<void()> beforeFeedWrite;
    };

    explicit MatchesModule(Context& context);
    MatchesModule(Context& context, Options options);

    std::string name() const override { return "matches"; }
    void registerOperations(OperationTable& table) override;
    void createTables() const override;
    void writeAll() const override;
    void load(SqlConnection&) override;
    void fromJson(const nlohmann::json&) override;
    void advance(const Clock& clock) override;

    const MatchWorld& world() const { return m_world; }
    // A match in the long form the app reads wherever a match is nested (tips, messages,
    // transactions), as it stands at `now`, with the user's favourite flag; null for an unknown id.
    nlohmann::json raceJson(std::int64_t matchId, double now, std::optional<std::int64_t> userId) const;
    // The long form of `match` as JSON text, as it stands at `now`, with the favourite flag: made at
    // most once a second for each match and flag and shared by the answers that carry it (every
    // bought tip carries its match). Needs no world lock: teams and leagues never change, and the
    // caller holds the match.
    std::shared_ptr<const std::string> raceText(const std::shared_ptr<const Match>& match, double now, bool faved) const;
    bool isFaved(std::int64_t userId, std::int64_t matchId) const;
    bool canViewAnalysis(std::int64_t userId, std::int64_t matchId) const;

private:
    Answer liveFeed(const Call&) const;
    Answer raceDetail(const Call&) const;
    Answer diary(const Call&) const;
    Answer races(const Call&) const;
    Answer hotRaces(const Call&) const;
    Answer favourite(const Call&, bool add);
    Answer buyAnalysis(const Call&);
    Answer countries(const Call&) const;
    Answer leagues(const Call&) const;
    Answer teamSearch(const Call&) const;
    Answer favouriteList(const Call&) const;
    Answer logo(const Call&);

    // The match named by the call's "race_id", or the error to answer.
    std::shared_ptr<const Match> requestedMatch(const Call&, Answer& error) const;
    // A page of matches in the long form, with the paging keys.
    nlohmann::json page(const Call&, const std::vector<const Match*>&) const;
    std::function<bool(std::int64_t)> favedBy(std::optional<std::int64_t> userId) const;

    Context& m_context;
    Options m_options;
    MatchWorld m_world;
    LiveFeed m_feed { m_world };
    TeamLogo m_logos;
    // By user id: the favourite matches and the matches whose analysis was bought.
    std::map<std::int64_t, std::set<std::int64_t>> m_favourites;
    std::map<std::int64_t, std::set<std::int64_t>> m_analyses;

    // The full feed for callers without favourites, made at most once a second of the stand-in's
    // clock: the feed is the busiest operation. While one call writes it (m_feedWriting: the seconds
    // being written), others answer the one kept while it is of the second before at the latest,
    // and otherwise wait for it (m_feedWritten); a writer of an older second is not waited for but
    // joined by one more. The one kept is only replaced by a later second's, so no reader is given
    // an older feed after a newer one.
    mutable std::mutex m_feedMutex;
    mutable std::condition_variable m_feedWritten;
    mutable std::multiset<std::int64_t> m_feedWriting;
    mutable std::int64_t m_feedSecond = -1;
    mutable std::shared_ptr<const std::string> m_feedBody;
    // The matches written as text this second, by id and favourite flag (id * 2 + 1 for a
    // favourite): hashed, as every bought tip's answer looks its match up here.
    mutable std::mutex m_raceMutex;
    mutable std::int64_t m_raceSecond = -1;
    mutable std::unordered_map<std::int64_t, std::shared_ptr<const std::string>> m_raceTexts;
};

}
