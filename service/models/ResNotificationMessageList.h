/*
 * Binds the generic paged list to messages, leaving the reading and describing to the base.
 */
#pragma once

#include "service/models/ResNotificationMessage.h"
#include "service/models/ResPagedList.h"

// A page of the user's messages.
class ResNotificationMessageList : public ResPagedList<ResNotificationMessageList, ResNotificationMessage> {
public:
    // Public because the base template reads it as Self::listKey, and a base class has no special
    // access to its derived class.
    static constexpr const char* listKey = "notifications";
    static constexpr const char* listName = "notifications";

    const ModelList<ResNotificationMessage>& notifications() const { return m_list; }
    ModelList<ResNotificationMessage>& notifications() { return m_list; }
    void setNotifications(ModelList<ResNotificationMessage> notifications) { m_list = std::move(notifications); }
};
