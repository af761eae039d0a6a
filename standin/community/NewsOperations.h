#pragma once

#include "standin/Operation.h"
#include "standin/community/CommunityJson.h"
#include "standin/community/CommunityStore.h"

namespace standin {

class Context;
class MatchesModule;

// The news posts ("dongtai") and the comments on posts and on matches: the feeds, posting with
// pictures, deleting, blocking and reporting a post, and the comment pages with their replies.
// A reply to someone else's comment leaves a message in that user's box.
class NewsOperations {
public:
    NewsOperations(Context& context, CommunityStore& store, const MatchesModule& matches)
        : m_context(context)
        , m_store(store)
        , m_matches(matches)
    {
    }

    void registerOn(OperationTable& table);

    // The most pictures one post may carry, and the most bytes one picture may have.
    static constexpr int maxPictures = 6;
    static constexpr std::size_t maxPictureBytes = 4 * 1024 * 1024;

private:
    Answer hot(const Call&) const;
    Answer followed(const Call&) const;
    Answer ofUser(const Call&) const;
    // A post's photos, decoded, checked and kept as files before its change (Preparation).
    Answer keepPhotos(Call&) const;
    Answer submit(const Call&);
    Answer remove(const Call&);
    Answer block(const Call&, bool report);
    Answer comments(const Call&, bool onRace) const;
    Answer postComment(const Call&, bool onRace);

    CommunityJson writer(const Call&) const;
    Answer feed(const Call&, std::vector<const CommunityStore::NewsPost*> posts) const;
    bool visible(const CommunityStore::NewsPost&, const Call&) const;
    // The post named by "dongtai_id", or the error to answer.
    CommunityStore::NewsPost* requestedPost(const Call&, Answer& error);

    Context& m_context;
    CommunityStore& m_store;
    const MatchesModule& m_matches;
};

}
