/*
 * Answers requests about news posts and about the comments on posts and matches. The operation
 * table leads each path to a handler, which checks its input, reads or changes the shared
 * CommunityStore, and writes records as JSON for the calling user at the time of the call. The
 * post feeds differ in which posts they gather and how they order them; one shared step then cuts
 * out the page. Publishing with photos takes two steps in a fixed order: the pictures are decoded
 * and kept as files, which the call then carries, and only after that is the post added.
 */
#include "standin/community/NewsOperations.h"

#include "standin/Context.h"
#include "standin/community/Base64Text.h"
#include "standin/community/CommunityInput.h"
#include "standin/community/CommunityPaths.h"
#include "standin/matches/MatchesModule.h"

#include <algorithm>

namespace standin {

namespace {

using nlohmann::json;

// The picture kind of uploaded bytes by their first bytes; empty for anything else.
std::string pictureType(const std::string& bytes)
{
    // The casts matter where char is signed: a raw 0xFF byte would then compare as -1 and never
    // equal 0xFF. The size test comes first, so the indexes are in range.
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return "image/jpeg";
    if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "image/png";
    return {};
}

}

// The handlers capture this, so the object must outlive the table's use of them. Handlers that
// read *call.userId without a check of their own rely on SignIn::Required here; loosening an entry
// means adding that check.
void NewsOperations::registerOn(OperationTable& table)
{
    table.add(
        "v1", "dongtai/hot", [this](const Call& c) { return hot(c); }, Access::Reads);
    table.add(
        "v1", "dongtai/explore", [this](const Call& c) { return followed(c); }, Access::Reads, SignIn::Required);
    table.add(
        "v1", "user/dongtai", [this](const Call& c) { return ofUser(c); }, Access::Reads);
    // keepPhotos runs ahead of submit and takes the call as non-const, because it leaves the kept
    // pictures in it for submit to read.
    table.add(
        "v1", "dongtai/post", [this](const Call& c) { return submit(c); }, Access::Changes, SignIn::Required,
        [this](Call& c) { return keepPhotos(c); });
    table.add(
        "v1", "dongtai/delete", [this](const Call& c) { return remove(c); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "dongtai/block", [this](const Call& c) { return block(c, false); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "dongtai/report", [this](const Call& c) { return block(c, true); }, Access::Changes, SignIn::Optional);
    // One path for reading (GET) and writing (POST) the comments of a post, and of a match.
    table.add(
        "v1", "dongtai/comment", [this](const Call& c) { return c.httpMethod == "POST" ? postComment(c, false) : comments(c, false); },
        Access::PostChanges);
    // GET and POST share one entry, so no sign-in is demanded here; postComment reads *call.userId
    // only after mayWrite has passed.
    table.add(
        "v1", "race/comment", [this](const Call& c) { return c.httpMethod == "POST" ? postComment(c, true) : comments(c, true); },
        Access::PostChanges);
}

CommunityJson NewsOperations::writer(const Call& call) const
{
    return CommunityJson(m_context, m_store, m_matches, call.now, call.userId);
}

// A post dated after the call's time stays out of the feeds until that time comes. A caller who is
// not signed in has no blocks to look up.
bool NewsOperations::visible(const CommunityStore::NewsPost& post, const Call& call) const
{
    if (post.deleted || post.addTime > call.now)
        return false;
    return !call.userId || !m_store.isBlocked(*call.userId, post.id);
}

// Expects posts already filtered and in final order. Only the posts of the requested slice are
// turned into JSON, while the page is given the full count.
Answer NewsOperations::feed(const Call& call, std::vector<const CommunityStore::NewsPost*> posts) const
{
    auto slice = CommunityInput::slice(call, posts.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.post(*posts[i]));
    return Answer::ok(CommunityInput::page(slice, posts.size(), "dongtai", std::move(items)));
}

Answer NewsOperations::hot(const Call& call) const
{
    // The posts of the last ten days, those with most comments first, then the newest.
    std::vector<std::pair<std::int64_t, const CommunityStore::NewsPost*>> ranked;
    for (const auto& post : m_store.news) {
        // Ten days are 864000 seconds; a post exactly that old is still listed.
        if (!visible(post, call) || post.addTime < call.now - 10 * 86400)
            continue;
        // The count is looked up once per post here, so the sort compares stored numbers.
        ranked.push_back({ m_store.commentCount(post.id), &post });
    }
    // With (comments, time) of (2, 500), (5, 100) and (2, 900) the order is (5, 100), (2, 900),
    // (2, 500). Posts equal in both keep the store's order, lower id first, so the pages of one
    // list agree with each other.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->addTime > b.second->addTime;
    });
    std::vector<const CommunityStore::NewsPost*> posts;
    for (const auto& item : ranked)
        posts.push_back(item.second);
    return feed(call, std::move(posts));
}

Answer NewsOperations::followed(const Call& call) const
{
    std::vector<const CommunityStore::NewsPost*> posts;
    // Walking backwards puts the higher id first among posts of the same second, since the stable
    // sort keeps that order.
    for (auto it = m_store.news.rbegin(); it != m_store.news.rend(); ++it) {
        if (visible(*it, call) && m_store.isFollowing(*call.userId, it->userId))
            posts.push_back(&*it);
    }
    std::stable_sort(posts.begin(), posts.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    return feed(call, std::move(posts));
}

Answer NewsOperations::ofUser(const Call& call) const
{
    Answer error;
    auto userId = CommunityInput::id(call, "user_id", error);
    if (!userId)
        return error;
    // An unknown user is answered as not found, whereas a known user without posts gets an empty
    // page.
    if (!m_context.users().find(*userId))
        return Answer::notFound("用户不存在：" + std::to_string(*userId));
    std::vector<const CommunityStore::NewsPost*> posts;
    for (const auto& post : m_store.news) {
        if (post.userId == *userId && visible(post, call))
            posts.push_back(&post);
    }
    std::stable_sort(posts.begin(), posts.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    return feed(call, std::move(posts));
}

// Checks and stores the photos of a new post before submit runs. The returned work holds the call
// by reference, so the call must live until that work is done; the count and the user's remaining
// room are copied, as the work runs without the lock.
Answer NewsOperations::keepPhotos(Call& call) const
{
    Answer error;
    if (!CommunityInput::mayWrite(call, m_context.users(), error))
        return error;
    // A missing photo_cnt means no photos; one that is present but yields no number is refused
    // below.
    auto count = call.has("photo_cnt") ? call.intParam("photo_cnt") : std::optional<std::int64_t>(0);
    if (!count || *count < 0 || *count > maxPictures)
        return Answer::badInput("photo_cnt须为0到" + std::to_string(maxPictures) + "之间的数");
    if (*count == 0)
        return Answer::ok();
    // Decoded and written with no lock held; what the user may still upload is taken now.
    return Answer::finishedLater([this, &call, count = *count, room = m_context.uploads().room(*call.userId)] {
        std::vector<Uploads::Picture> photos;
        for (std::int64_t k = 1; k <= count; ++k) {
            std::string key = "photo_" + std::to_string(k);
            auto text = call.param(key);
            if (!text || text->empty())
                return Answer::badInput(key + "缺失：photo_cnt为" + std::to_string(count));
            // Base64 writes 3 bytes as 4 characters, and the 8 extra cover the remainder lost in
            // the division and the padding. With a limit of 10 bytes this allows 10 / 3 * 4 + 8 =
            // 20 characters, where 10 bytes need 16. Testing the text first avoids decoding an
            // oversized one.
            if (text->size() > maxPictureBytes / 3 * 4 + 8)
                return Answer::badInput(key + "大于" + std::to_string(maxPictureBytes / (1024 * 1024)) + " MB");
            auto bytes = Base64Text::decode(*text);
            if (!bytes)
                return Answer::badInput(key + "不是Base64文本");
            auto type = pictureType(*bytes);
            if (type.empty())
                return Answer::badInput(key + "须为JPEG或PNG图片");
            // Photos are only gathered in the loop, so a bad photo_3 is refused before photo_1 and
            // photo_2 have been handed on to be kept.
            photos.push_back({ std::move(*bytes), type == "image/png" ? "png" : "jpg" });
        }
        if (auto refusal = m_context.uploads().keep(photos, room, call.keptPictures))
            return Answer::badInput(*refusal);
        return Answer::ok();
    });
}

Answer NewsOperations::submit(const Call& call)
{
    Answer error;
    // Asked again although keepPhotos asked it: that check was made before the work done without
    // the lock, and things may have changed since.
    if (!CommunityInput::mayWrite(call, m_context.users(), error))
        return error;
    CommunityStore::NewsPost post;
    post.userId = *call.userId;
    post.title = call.param("title").value_or("");
    post.text = call.param("text").value_or("");
    // A title or text of blanks alone counts as empty, but one kept picture is enough for a post.
    // What is stored is not trimmed.
    if (post.title.find_first_not_of(" \t\r\n") == std::string::npos && post.text.find_first_not_of(" \t\r\n") == std::string::npos
        && call.keptPictures.empty())
        return Answer::badInput("动态需要文字、标题或图片");
    // The photos were kept as files before the change: only their rows are written here.
    if (auto refusal = m_context.uploads().add(post.userId, call.keptPictures))
        return Answer::badInput(*refusal);
    // Reached only once the upload rows are accepted, so a refused upload leaves no post behind.
    post.addTime = call.now;
    // Width and height stay 0, as nothing here measures the picture.
    for (const auto& photo : call.keptPictures)
        post.pictures.push_back({ CommunityPaths::uploadedPrefix + photo.name, 0, 0 });
    auto& added = m_store.addPost(std::move(post));
    return Answer::ok({ { "dongtai_id", std::to_string(added.id) }, { "dongtai", writer(call).post(added) } });
}

// Returns null with error filled in when the id is bad or the post is missing or deleted, so
// deleting twice answers not found the second time. It does not ask visible(), so a post the
// caller has blocked can still be reported.
CommunityStore::NewsPost* NewsOperations::requestedPost(const Call& call, Answer& error)
{
    auto id = CommunityInput::id(call, "dongtai_id", error);
    if (!id)
        return nullptr;
    auto* post = m_store.post(*id);
    if (!post || post->deleted) {
        error = Answer::notFound("动态不存在：" + std::to_string(*id));
        return nullptr;
    }
    return post;
}

Answer NewsOperations::remove(const Call& call)
{
    Answer error;
    auto* post = requestedPost(call, error);
    if (!post)
        return error;
    if (post->userId != *call.userId)
        return Answer::failure(403, "只有作者可以删除动态");
    // post is read again after this call, which relies on removal marking the record as deleted
    // and leaving it in place.
    m_store.remove(*post);
    return Answer::ok({ { "dongtai_id", std::to_string(post->id) } });
}

Answer NewsOperations::block(const Call& call, bool report)
{
    Answer error;
    auto* post = requestedPost(call, error);
    if (!post)
        return error;
    // Anyone may report a post, signed in or not (an anonymous report is kept under user 0); a
    // report also hides the post from a signed-in reporter.
    if (call.userId)
        m_store.block(*call.userId, post->id);
    // The reports are a set of pairs, so repeated anonymous reports of one post come to the single
    // pair (0, post).
    if (report)
        m_store.report(call.userId.value_or(0), post->id);
    return Answer::ok({ { "dongtai_id", std::to_string(post->id) } });
}

Answer NewsOperations::comments(const Call& call, bool onRace) const
{
    Answer error;
    const char* key = onRace ? "race_id" : "dongtai_id";
    auto owner = CommunityInput::id(call, key, error);
    if (!owner)
        return error;
    if (onRace && !m_matches.world().match(*owner))
        return Answer::business("RACE_DELETED");
    if (!onRace) {
        const auto* post = m_store.post(*owner);
        if (!post || post->deleted)
            return Answer::notFound("动态不存在：" + std::to_string(*owner));
    }
    // Newest first.
    std::vector<const CommunityStore::Comment*> list;
    const auto& indexes = m_store.commentsOn(onRace, *owner);
    // The indexes run oldest first, hence the reverse walk; the stable sort then settles only
    // differing times. Comments 20001 at 100, 20002 at 200 and 20003 at 200 come out as 20003,
    // 20002, 20001.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const auto& comment = m_store.comments[*it];
        // Later-dated comments are dropped before slicing, so the page's total does not count them
        // either.
        if (comment.addTime <= call.now)
            list.push_back(&comment);
    }
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    auto slice = CommunityInput::slice(call, list.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.comment(*list[i]));
    return Answer::ok(CommunityInput::page(slice, list.size(), "comments", std::move(items)));
}

// Every check, the one on reply_to included, comes before the first change to the store, so a
// refused call leaves neither a comment nor a message.
Answer NewsOperations::postComment(const Call& call, bool onRace)
{
    Answer error;
    if (!CommunityInput::mayWrite(call, m_context.users(), error))
        return error;
    const char* key = onRace ? "race_id" : "dongtai_id";
    auto owner = CommunityInput::id(call, key, error);
    if (!owner)
        return error;
    if (onRace && !m_matches.world().match(*owner))
        return Answer::business("RACE_DELETED");
    if (!onRace) {
        const auto* post = m_store.post(*owner);
        if (!post || post->deleted)
            return Answer::notFound("动态不存在：" + std::to_string(*owner));
    }
    auto text = CommunityInput::text(call, "comment", error);
    if (!text)
        return error;
    CommunityStore::Comment comment;
    comment.userId = *call.userId;
    comment.onRace = onRace;
    comment.ownerId = *owner;
    comment.text = *text;
    comment.addTime = call.now;
    const CommunityStore::Comment* answered = nullptr;
    if (call.has("reply_to")) {
        auto replyTo = CommunityInput::id(call, "reply_to", error);
        if (!replyTo)
            return error;
        answered = m_store.comment(*replyTo);
        // A reply must answer a comment under the same owner. Both fields are compared because a
        // post and a match could share a number: a comment on match 1001 cannot be answered under
        // post 1001.
        if (!answered || answered->onRace != onRace || answered->ownerId != *owner)
            return Answer::notFound("评论不存在：" + std::to_string(*replyTo) + "（" + (onRace ? "比赛" : "动态") + "下）");
        comment.replyTo = *replyTo;
    }
    std::int64_t answeredUser = answered ? answered->userId : 0;
    auto& added = m_store.addComment(std::move(comment));
    // The answered comment's author gets a message, except when replying to themselves; 0 means
    // the comment answers nobody. Only the id matching the owner's kind is set, and the other
    // stays 0.
    if (answeredUser && answeredUser != added.userId) {
        CommunityStore::Message message;
        message.userId = answeredUser;
        message.type = onRace ? "race_comment" : "dongtai_comment";
        message.addTime = added.addTime;
        message.commentId = added.id;
        (onRace ? message.raceId : message.newsId) = *owner;
        m_store.addMessage(std::move(message));
    }
    return Answer::ok({ { "comment", writer(call).comment(added) } });
}

}
