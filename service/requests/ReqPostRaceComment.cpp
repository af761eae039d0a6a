#include "service/requests/ReqPostRaceComment.h"

#include "kit/base/NotificationCenter.h"
#include "kit/base/RunLoop.h"
#include "service/ServiceNotifications.h"

ParamDictionary ReqPostRaceComment::parameters() const
{
    auto parameters = BasePostRequestion::parameters();
    parameters.setObject(m_raceId, "race_id");
    parameters.setObject(m_comment, "comment");
    parameters.setObject(m_replyToId, "reply_to");
    return parameters;
}

kit::Result<std::any> ReqPostRaceComment::resultForAnswer(kit::JsonDocument&& answer)
{
    auto result = BasePostRequestion::resultForAnswer(std::move(answer));
    if (result)
        kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(NotificationRefreshRaceCommentsList); });
    return result;
}
