#pragma once

#include "service/BasePostRequestion.h"
#include "service/ServiceNotifications.h"

// Comments on a match, or replies to one of its comments. The result is the answer dictionary. A
// comment that went out has the match comment lists reload ("NotificationRefreshRaceCommentsList",
// posted on the main thread before the handlers run), whether or not the editor that sent it is
// still there.
class ReqPostRaceComment : public BasePostRequestion {
public:
    std::optional<std::string> method() const override { return "race/comment"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }
    const std::optional<std::string>& comment() const { return m_comment; }
    void setComment(std::optional<std::string> comment) { m_comment = std::move(comment); }
    // The comment replied to; none for a plain comment.
    const std::optional<std::string>& replyToId() const { return m_replyToId; }
    void setReplyToId(std::optional<std::string> replyToId) { m_replyToId = std::move(replyToId); }

protected:
    // The match's comment lists' reload.
    void didSucceed() override { postNotice(NotificationRefreshRaceCommentsList); }

private:
    std::optional<std::string> m_raceId;
    std::optional<std::string> m_comment;
    std::optional<std::string> m_replyToId;
};
