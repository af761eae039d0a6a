#pragma once

#include "service/BasePostRequestion.h"
#include "service/ServiceNotifications.h"

// Comments on a news post, or replies to one of its comments. The result is the answer dictionary.
// A comment that went out has the news comment lists reload ("NotificationRefreshNewsCommentsList",
// posted on the main thread before the handlers run), whether or not the editor that sent it is
// still there.
class ReqPostNewsComment : public BasePostRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/comment"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }
    const std::optional<std::string>& comment() const { return m_comment; }
    void setComment(std::optional<std::string> comment) { m_comment = std::move(comment); }
    // The comment replied to; none for a plain comment.
    const std::optional<std::string>& replyToId() const { return m_replyToId; }
    void setReplyToId(std::optional<std::string> replyToId) { m_replyToId = std::move(replyToId); }

protected:
    // The post's comment lists' reload.
    void didSucceed() override { postNotice(NotificationRefreshNewsCommentsList); }

private:
    std::optional<std::string> m_newsId;
    std::optional<std::string> m_comment;
    std::optional<std::string> m_replyToId;
};
