/*
 * Supplies the sending step of the comment editor: it packs the text and both ids into one
 * request, starts it and hands back the running operation.
 */
#include "community/PostRaceCommentViewController.h"

#include "service/models/ResRace.h"
#include "service/requests/ReqPostRaceComment.h"

std::shared_ptr<kit::HttpOperation> PostRaceCommentViewController::sendComment(const std::string& text, const std::optional<std::string>& replyToId,
    SendSuccess success, SendFailure failure)
{
    auto request = std::make_shared<ReqPostRaceComment>();
    request->setComment(text);
    // With no match set the request gets an empty id, and m_race is not dereferenced.
    request->setRaceId(m_race ? m_race->id() : std::nullopt);
    request->setReplyToId(replyToId);
    return request->request(std::move(success), std::move(failure));
}
