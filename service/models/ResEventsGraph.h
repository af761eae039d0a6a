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

    // A time-line read as initWithDictionary() reads it, except that its events are `events`, the
    // ones read before from the same text of its "events" (shared: a record of the feed is never
    // changed in place). Null for no JSON object.
    static std::shared_ptr<ResEventsGraph> initKeepingEvents(const kit::JsonValue* dictionary, const ModelList<ResEvent>& events);

protected:
    void readDictionary(const kit::JsonValue&) override;
    // The figures: the length and the minute.
    void readFigures(const kit::JsonValue&);
    void describe(ModelDescription&) const override;

    long m_fullTime = 0;
    long m_status = 0;
    ModelList<ResEvent> m_events;
};
