#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResUser.h"

#include <functional>

// A comment on a match or a news post, with the comment it answers. Only the two subclasses are
// built; each reads the id of what the comment belongs to and builds the answered comment with its
// own class, so a chain of replies is as deep as the JSON nests it, up to maxReplyDepth comments.
class ResComment : public ResponseModel<ResComment> {
public:
    // The most comments one reply chain holds; a deeper answered comment is not read, so hostile input
    // cannot exhaust the decoding thread's stack.
    static constexpr int maxReplyDepth = 64;

    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    // The id of the match or news post the comment belongs to.
    const std::optional<std::string>& ownerId() const { return m_ownerId; }
    void setOwnerId(std::optional<std::string> ownerId) { m_ownerId = std::move(ownerId); }
    const std::optional<std::string>& replyTo() const { return m_replyTo; }
    void setReplyTo(std::optional<std::string> replyTo) { m_replyTo = std::move(replyTo); }
    const std::optional<std::string>& comment() const { return m_comment; }
    void setComment(std::optional<std::string> comment) { m_comment = std::move(comment); }
    bool isDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool isDeleted) { m_isDeleted = isDeleted; }
    const std::shared_ptr<ResUser>& user() const { return m_user; }
    void setUser(std::shared_ptr<ResUser> user) { m_user = std::move(user); }
    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }
    const std::shared_ptr<ResComment>& replyToComment() const { return m_replyToComment; }
    void setReplyToComment(std::shared_ptr<ResComment> replyToComment) { m_replyToComment = std::move(replyToComment); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // Builds the answered comment from "reply_to_comment" (a JSON object) with `build`, unless the
    // chain being read already holds maxReplyDepth comments.
    void readReplyToComment(const kit::JsonValue& dictionary, const std::function<std::shared_ptr<ResComment>(const kit::JsonValue*)>& build);

    std::optional<std::string> m_id;
    std::optional<std::string> m_ownerId;
    std::optional<std::string> m_replyTo;
    std::optional<std::string> m_comment;
    bool m_isDeleted = false;
    std::shared_ptr<ResUser> m_user;
    std::optional<kit::Date> m_addTime;
    std::shared_ptr<ResComment> m_replyToComment;
};
