#include "service/models/ResEventsGraph.h"

#include "service/models/ModelDescription.h"

void ResEventsGraph::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "ml", m_fullTime);
    readInteger(dictionary, "status", m_status);
    readList(dictionary, "events", m_events);
}

void ResEventsGraph::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("fullTime", m_fullTime);
    description.add("status", m_status);
    description.add("events", m_events);
}
