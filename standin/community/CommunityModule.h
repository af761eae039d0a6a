#pragma once

#include "standin/Operation.h"
#include "standin/community/AccountOperations.h"
#include "standin/community/CommunityPages.h"
#include "standin/community/CommunityPictures.h"
#include "standin/community/CommunityStore.h"
#include "standin/community/NewsOperations.h"
#include "standin/community/PeopleOperations.h"
#include "standin/community/TipOperations.h"

namespace standin {

class Context;
class MatchesModule;

// The community of the stand-in: tips and rankings, news posts and comments, follows, messages,
// coins and the coin mall, with their pictures and web pages. Made after the users and the
// matches (it draws its sample data from both, for the clock's now); its store is what survives a
// restart, in the database's tables. advance() settles the tips of finished matches and tells the
// users whose favourite matches began, ended or saw a goal since the last step.
class CommunityModule : public Module {
public:
    CommunityModule(Context& context, const MatchesModule& matches);

    std::string name() const override { return "community"; }
    void registerOperations(OperationTable& table) override;
    void createTables() const override;
    void writeAll() const override;
    void load(SqlConnection&) override;
    // Imports an earlier stand-in's community; its uploaded pictures become files, named by their
    // content.
    void fromJson(const nlohmann::json&) override;
    void advance(const Clock& clock) override;
    // The unread counts of the user's two message lists and the return rates of their tips.
    void describeSignedInUser(std::int64_t userId, nlohmann::json& session) const override;
    // A completed transaction of the credit or charge, with the user's balance after it.
    void recordCoinChange(std::int64_t userId, std::string_view tranType, std::int64_t amount, double now, std::int64_t raceId) override;

    const CommunityStore& store() const { return m_store; }
    CommunityStore& store() { return m_store; }

    // The longest stretch of match time one step looks back on for notices (a clock that jumped
    // far ahead does not flood the boxes).
    static constexpr double noticeWindow = 86400;

private:
    void noticeFavourites(double since, double now);

    Context& m_context;
    const MatchesModule& m_matches;
    CommunityStore m_store;
    NewsOperations m_news { m_context, m_store, m_matches };
    TipOperations m_tips { m_context, m_store, m_matches };
    PeopleOperations m_people { m_context, m_store, m_matches };
    AccountOperations m_account { m_context, m_store, m_matches };
    CommunityPictures m_pictures { m_context, m_store };
    CommunityPages m_pages { m_context, m_store };
    double m_noticedUntil = 0; // match notices are made up to this time
};

}
