/*
 * Packs the text, the post's id and the id of the comment answered into a request and returns its
 * running operation to the base editor.
 */
#include "community/PostNewsCommentViewController.h"

#include "service/models/ResNews.h"
#include "service/requests/ReqPostNewsComment.h"

std::shared_ptr<kit::HttpOperation> PostNewsCommentViewController::sendComment(const std::string& text, const std::optional<std::string>& replyToId,
    SendSuccess success, SendFailure failure)
{
    auto request = std::make_shared<ReqPostNewsComment>();
    request->setComment(text);
    // Without a post the request carries no news id.
    request->setNewsId(m_news ? m_news->id() : std::nullopt);
    request->setReplyToId(replyToId);
    return request->request(std::move(success), std::move(failure));
}
