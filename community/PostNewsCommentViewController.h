#pragma once

#include "community/BasePostCommentViewController.h"

class ResNews;

// Writing a comment on a news post, or a reply to one of its comments: the editor of
// BasePostCommentViewController on "dongtai/comment". A sent comment reloads the post's comment
// list ("NotificationRefreshNewsCommentsList", told by the request); "comment_success" shows for half a second. Openers
// make it, set the post (and the comment answered) and push it. Main thread.
class PostNewsCommentViewController : public BasePostCommentViewController {
public:
    static constexpr double SuccessNoticeDelay = 0.5;

    const std::shared_ptr<ResNews>& news() const { return m_news; }
    void setNews(std::shared_ptr<ResNews> news) { m_news = std::move(news); }

protected:
    std::shared_ptr<kit::HttpOperation> sendComment(const std::string& text, const std::optional<std::string>& replyToId, SendSuccess, SendFailure) override;
    std::optional<double> successNoticeDelay() const override { return SuccessNoticeDelay; }

private:
    std::shared_ptr<ResNews> m_news;
};
