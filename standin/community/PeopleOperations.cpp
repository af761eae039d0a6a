/*
 * Answers requests about users and who follows whom. registerOn() binds five routes to three
 * handlers, a flag choosing between follow and unfollow and between the two directions of the
 * follow list. Each handler parses an id and answers not found when no such user exists. After
 * that it reads or changes the store's follow pairs, and profiles are rendered by a CommunityJson
 * writer built for the time and viewer of the call.
 */
#include "standin/community/PeopleOperations.h"

#include "standin/Context.h"
#include "standin/community/CommunityInput.h"

namespace standin {

namespace {
using nlohmann::json;
}

void PeopleOperations::registerOn(OperationTable& table)
{
    table.add(
        "v1", "user/info", [this](const Call& c) { return info(c); }, Access::Reads);
    table.add(
        "v1", "user/follow", [this](const Call& c) { return follow(c, true); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "user/unfollow", [this](const Call& c) { return follow(c, false); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "user/following", [this](const Call& c) { return circle(c, false); }, Access::Reads);
    table.add(
        "v1", "user/followers", [this](const Call& c) { return circle(c, true); }, Access::Reads);
}

CommunityJson PeopleOperations::writer(const Call& call) const
{
    return CommunityJson(m_context, m_store, m_matches, call.now, call.userId);
}

Answer PeopleOperations::info(const Call& call) const
{
    Answer error;
    auto id = CommunityInput::id(call, "user_id", error);
    if (!id)
        return error;
    if (!m_context.users().find(*id))
        return Answer::notFound("用户不存在：" + std::to_string(*id));
    return Answer::ok(writer(call).user(*id));
}

Answer PeopleOperations::follow(const Call& call, bool add)
{
    Answer error;
    auto id = CommunityInput::id(call, "follow_id", error);
    if (!id)
        return error;
    if (!m_context.users().find(*id))
        return Answer::notFound("用户不存在：" + std::to_string(*id));
    // The dereference relies on both routes to this method being registered with SignIn::Required.
    std::int64_t me = *call.userId;
    if (*id == me)
        return Answer::badInput("不能关注自己");
    if (add) {
        const User* user = m_context.users().find(me);
        if (user && user->guest)
            return Answer::failure(403, "游客不能关注用户，请先绑定账号");
        // The message depends on follow() returning true, so a call that adds no follower leaves
        // nothing in the other user's box.
        if (m_store.follow(me, *id)) {
            CommunityStore::Message message;
            message.userId = *id;
            message.type = "follow";
            message.followerId = me;
            message.addTime = call.now;
            m_store.addMessage(std::move(message));
        }
    } else {
        m_store.unfollow(me, *id);
    }
    return Answer::ok({ { "follow_id", std::to_string(*id) }, { "is_followed", add ? 1 : 0 } });
}

Answer PeopleOperations::circle(const Call& call, bool followers) const
{
    Answer error;
    auto id = CommunityInput::id(call, "user_id", error);
    if (!id)
        return error;
    if (!m_context.users().find(*id))
        return Answer::notFound("用户不存在：" + std::to_string(*id));
    std::vector<std::int64_t> ids;
    // One scan over all pairs serves both directions: the id is matched on one side and the other
    // side is collected. Ids whose user is no longer found are dropped here, before paging, so the
    // total passed to page() agrees with the rows.
    for (const auto& [follower, followed] : m_store.follows) {
        if (followers && followed == *id && m_context.users().find(follower))
            ids.push_back(follower);
        if (!followers && follower == *id && m_context.users().find(followed))
            ids.push_back(followed);
    }
    auto slice = CommunityInput::slice(call, ids.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.user(ids[i]));
    return Answer::ok(CommunityInput::page(slice, ids.size(), "users", std::move(items)));
}

}
