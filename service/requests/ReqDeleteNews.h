#pragma once

#include "service/BaseGetRequestion.h"
#include "service/ServiceNotifications.h"

// Deletes one of the user's news posts. The result is the answer dictionary. A delete the server
// took has the feeds reload ("NotificationRefreshNewsDeleted", posted on the main thread before the
// handlers run), whether or not the screen that sent it is still there.
class ReqDeleteNews : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/delete"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }

protected:
    // The feeds' reload.
    void didSucceed() override { postNotice(NotificationRefreshNewsDeleted); }

private:
    std::optional<std::string> m_newsId;
};
