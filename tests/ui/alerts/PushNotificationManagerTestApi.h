#pragma once

#include "ui/alerts/PushNotificationManager.h"

#include <memory>

// What the tests reach of the notice queue: the notice playing, a banner of their own, and a wait
// for the sounds asked for.
class PushNotificationManagerTestApi {
public:
    explicit PushNotificationManagerTestApi(PushNotificationManager& manager)
        : m_manager(manager)
    {
    }

    const std::shared_ptr<TopNotification>& currentNotification() const { return m_manager.currentNotification(); }
    void setTopNoticeView(std::shared_ptr<TopNoticeView> view) const { m_manager.setTopNoticeView(std::move(view)); }
    void waitUntilSoundsPlayed() const { m_manager.waitUntilSoundsPlayed(); }

private:
    PushNotificationManager& m_manager;
};
