#pragma once

#include "service/models/BaseResponse.h"

// One event of a match's timeline.
class ResEvent : public ResponseModel<ResEvent> {
public:
    // The minute of the event.
    long status() const { return m_status; }
    void setStatus(long status) { m_status = status; }
    const std::optional<std::string>& content() const { return m_content; }
    void setContent(std::optional<std::string> content) { m_content = std::move(content); }
    // The kind of event; "host_goal" and "guest_goal" are drawn as goals.
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> type) { m_type = std::move(type); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    long m_status = 0;
    std::optional<std::string> m_content;
    std::optional<std::string> m_type;
};
