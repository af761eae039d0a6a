#pragma once

#include "service/models/ResNotificationMessage.h"
#include "service/models/ResPageData.h"

// A page of the user's messages.
class ResNotificationMessageList : public ResponseModel<ResNotificationMessageList, ResPageData> {
public:
    const ModelList<ResNotificationMessage>& notifications() const { return m_notifications; }
    ModelList<ResNotificationMessage>& notifications() { return m_notifications; }
    void setNotifications(ModelList<ResNotificationMessage> notifications) { m_notifications = std::move(notifications); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResNotificationMessage> m_notifications;
};
