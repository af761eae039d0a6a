#include "standin/community/CommunityModule.h"

#include "standin/Context.h"
#include "standin/community/CommunityGenerator.h"
#include "standin/community/CommunityJson.h"
#include "standin/matches/MatchesModule.h"

namespace standin {

CommunityModule::CommunityModule(Context& context, const MatchesModule& matches)
    : m_context(context)
    , m_matches(matches)
{
    CommunityGenerator(context.seed(), context.users(), matches.world(), context.clock().now()).generate(m_store);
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

nlohmann::json CommunityModule::toJson() const
{
    return m_store.toJson();
}

void CommunityModule::fromJson(const nlohmann::json& document)
{
    // A damaged document leaves the generated sample data in place.
    m_store.fromJson(document);
    m_store.products = CommunityGenerator::products();
}

void CommunityModule::advance(const Clock& clock)
{
    m_tips.settle(clock.now());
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

}
