/*
 * Adds the match, the comment text and the comment replied to on top of the POST base's
 * parameters.
 */
#include "service/requests/ReqPostRaceComment.h"

ParamDictionary ReqPostRaceComment::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    parameters.setObject(m_comment, "comment");
    parameters.setObject(m_replyToId, "reply_to");
    return parameters;
}
