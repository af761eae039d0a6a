#pragma once

#include "community/BasePostCommentViewController.h"

class ResRace;

// Writing a comment on a match, or a reply to one of its comments: the editor of
// BasePostCommentViewController on "race/comment". A sent comment reloads every match comment list
// ("NotificationRefreshRaceCommentsList", told by the request); "comment_success" shows for the HUD's default delay.
// Openers make it, set the match (and the comment answered) and push it. Main thread.
class PostRaceCommentViewController : public BasePostCommentViewController {
public:
    const std::shared_ptr<ResRace>& race() const { return m_race; }
    void setRace(std::shared_ptr<ResRace> race) { m_race = std::move(race); }

protected:
    std::shared_ptr<kit::HttpOperation> sendComment(const std::string& text, const std::optional<std::string>& replyToId, SendSuccess, SendFailure) override;
    std::optional<double> successNoticeDelay() const override { return std::nullopt; }

private:
    std::shared_ptr<ResRace> m_race;
};
