/*
 * Adds the post, the comment text and the comment replied to on top of the POST base's parameters.
 */
#include "service/requests/ReqPostNewsComment.h"

ParamDictionary ReqPostNewsComment::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_newsId, "dongtai_id");
    parameters.setObject(m_comment, "comment");
    parameters.setObject(m_replyToId, "reply_to");
    return parameters;
}
