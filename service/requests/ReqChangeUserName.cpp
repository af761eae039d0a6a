/*
 * Sends the new user name and, on success, writes the same field into the stored session.
 */
#include "service/requests/ReqChangeUserName.h"

#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"

ParamDictionary ReqChangeUserName::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_userName, "username");
    return parameters;
}

void ReqChangeUserName::didSucceed()
{
    // The notice depends on the update's result and follows it, so its receivers are not told of a
    // change that was not made.
    if (NetworkManager::manager().updateSession([this](ResUserSession& session) { session.setUserName(m_userName); }))
        postNotice(NotificationPhotoDidUpdated);
}
