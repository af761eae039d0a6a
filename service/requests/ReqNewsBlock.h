#pragma once

#include "service/BaseGetRequestion.h"
#include "service/ServiceNotifications.h"

// Hides a news post from the user. The result is the answer dictionary. A block the server took has
// the feeds reload as a delete does ("NotificationRefreshNewsDeleted", posted on the main thread
// before the handlers run), whether or not the screen that sent it is still there.
class ReqNewsBlock : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "dongtai/block"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& newsId() const { return m_newsId; }
    void setNewsId(std::optional<std::string> newsId) { m_newsId = std::move(newsId); }

protected:
    // The feeds' reload, as for a delete.
    void didSucceed() override { postNotice(NotificationRefreshNewsDeleted); }

private:
    std::optional<std::string> m_newsId;
};
