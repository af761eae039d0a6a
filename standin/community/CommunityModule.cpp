/*
 * Sets up the community's store, connects its operations and pages to the operation table, and
 * moves its state on with the clock. The constructor fills the store with sample data, which
 * load() or fromJson() can follow with kept data. Each advance() first settles tips and then
 * writes messages about favourite matches for the time since m_noticedUntil, which it moves
 * forward so that nothing is told twice. The operation objects are all built on the one m_store.
 */
#include "standin/community/CommunityModule.h"

#include "standin/Context.h"
#include "standin/community/CommunityGenerator.h"
#include "standin/community/CommunityJson.h"
#include "standin/community/CommunityPaths.h"
#include "standin/matches/MatchesModule.h"
#include "standin/storage/Storage.h"

#include <algorithm>

namespace standin {

CommunityModule::CommunityModule(Context& context, const MatchesModule& matches)
    : m_context(context)
    , m_matches(matches)
{
    // The clock is read once, so the sample data is made for the same instant from which the first
    // advance() looks for match events.
    m_noticedUntil = context.clock().now();
    CommunityGenerator(context.seed(), context.users(), matches.world(), m_noticedUntil).generate(m_store);
    m_store.reindex();
    m_store.setStorage(context.storage());
}

void CommunityModule::registerOperations(OperationTable& table)
{
    m_news.registerOn(table);
    m_tips.registerOn(table);
    m_people.registerOn(table);
    m_account.registerOn(table);
    m_pictures.registerOn(table);
    m_pages.registerOn(table);
}

void CommunityModule::createTables() const
{
    if (auto* storage = m_context.storage())
        CommunityStore::createTables(*storage);
}

void CommunityModule::writeAll() const
{
    m_store.writeAll();
}

void CommunityModule::load(SqlConnection& connection)
{
    m_store.load(connection);
}

void CommunityModule::fromJson(const nlohmann::json& document)
{
    // A damaged document throws and leaves the generated sample data in place.
    CommunityStore read;
    read.fromJson(document);
    // The pictures the file held become files, and the posts name them by their content.
    for (auto& post : read.news) {
        for (auto& picture : post.pictures) {
            auto upload = read.uploads.find(picture.id);
            // A picture with no upload in the document keeps its id as it is.
            if (upload == read.uploads.end())
                continue;
            picture.id = CommunityPaths::uploadedPrefix
                + m_context.uploads().put(post.userId, upload->second.bytes, upload->second.contentType == "image/png" ? "png" : "jpg");
        }
    }
    // Only after the loop: several posts may name the same upload, and each needs to find its
    // bytes.
    read.uploads.clear();
    read.products = CommunityGenerator::products();
    read.setStorage(m_context.storage());
    read.reindex();
    // Assigned in place, as the operation objects were constructed with m_store. Nothing before
    // this line touches it, so an exception on the way leaves it whole.
    m_store = std::move(read);
}

void CommunityModule::advance(const Clock& clock)
{
    double now = clock.now();
    m_tips.settle(now);
    // A clock that stands still or goes back makes no notices, and m_noticedUntil keeps its later
    // time.
    if (now > m_noticedUntil) {
        // With notices made up to 0 and a clock now at 200000, the look back starts at 200000 -
        // 86400 = 113600. What happened before that is skipped for good, since m_noticedUntil then
        // moves to now.
        noticeFavourites(std::max(m_noticedUntil, now - noticeWindow), now);
        m_noticedUntil = now;
    }
}

void CommunityModule::noticeFavourites(double since, double now)
{
    const auto& world = m_matches.world();
    // Keeps the matches that were under way at some time after `since` and up to `now`.
    auto changed = world.matchesAround(now, [&](const Match& match) { return match.kickoff() <= now && match.end() > since; });
    auto users = m_context.users().all();
    for (const Match* match : changed) {
        std::vector<CommunityStore::Message> notices;
        auto notice = [&](const char* type, double at, std::string teamId = {}) {
            CommunityStore::Message message;
            message.type = type;
            message.addTime = at;
            message.raceId = match->id();
            message.teamId = std::move(teamId);
            notices.push_back(std::move(message));
        };
        // The start of the stretch is left out and its end included, so neighbouring steps never
        // tell the same event twice. With steps from 100 to 160 and from 160 to 220, a kickoff at
        // 160 belongs to the first.
        if (match->kickoff() > since)
            notice("race_begin", match->kickoff());
        for (const auto& event : match->events(now)) {
            if (event.kind == MatchEvent::Kind::Goal && event.at > since) {
                const auto& facts = match->facts();
                notice("goal", event.at, world.teams()[static_cast<std::size_t>(event.host ? facts.host : facts.guest)].id);
            }
        }
        if (match->end() > since && match->end() <= now)
            notice("race_end", match->end());
        if (notices.empty())
            continue;
        for (const auto* user : users) {
            if (!m_matches.isFaved(user->id, match->id()))
                continue;
            // Taken by value on purpose: each user gets a copy with their own id, and the list
            // stays whole for the next user.
            for (auto message : notices) {
                message.userId = user->id;
                m_store.addMessage(std::move(message));
            }
        }
    }
}

void CommunityModule::describeSignedInUser(std::int64_t userId, nlohmann::json& session) const
{
    session["has_unread_comment"] = m_account.unreadComments(userId);
    session["has_unread_notification"] = m_account.unreadNotifications(userId);
    double now = m_context.clock().now();
    auto rates = CommunityJson(m_context, m_store, m_matches, now, userId).rates(userId);
    session["paihang"] = { { "week_yinglilv", rates["week_yinglilv"] }, { "month_yinglilv", rates["month_yinglilv"] },
        { "quarter_yinglilv", rates["quarter_yinglilv"] } };
}

void CommunityModule::recordCoinChange(std::int64_t userId, std::string_view tranType, std::int64_t amount, double now, std::int64_t raceId)
{
    CommunityStore::Transaction transaction;
    transaction.userId = userId;
    transaction.tranType = std::string(tranType);
    transaction.amount = amount;
    transaction.status = "COMPLETED";
    // The balance is read at this point, so the coins must have been credited or charged before
    // this call.
    transaction.balance = m_context.users().coins(userId);
    transaction.addTime = now;
    transaction.raceId = raceId;
    m_store.addTransaction(std::move(transaction));
}

}
