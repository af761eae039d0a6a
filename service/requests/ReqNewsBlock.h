#pragma once

#include "service/BaseGetRequestion.h"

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
    // Decoding queue: the answer dictionary; queues the feeds' reload.
    kit::Result<std::any> resultForAnswer(kit::JsonDocument&& answer) override;

private:
    std::optional<std::string> m_newsId;
};
