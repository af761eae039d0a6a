#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResEvent.h"

// A match's timeline: its length, the minute it has reached and its events.
class ResEventsGraph : public ResponseModel<ResEventsGraph> {
public:
    // The match length in minutes.
    long fullTime() const { return m_fullTime; }
    void setFullTime(long fullTime) { m_fullTime = fullTime; }
    // The minute the match has reached.
    long status() const { return m_status; }
    void setStatus(long status) { m_status = status; }
    const ModelList<ResEvent>& events() const { return m_events; }
    ModelList<ResEvent>& events() { return m_events; }
    void setEvents(ModelList<ResEvent> events) { m_events = std::move(events); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    long m_fullTime = 0;
    long m_status = 0;
    ModelList<ResEvent> m_events;
};
