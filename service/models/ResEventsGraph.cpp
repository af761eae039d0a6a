/*
 * Reads a timeline in two ways that share readFigures(): readDictionary() also decodes the events,
 * while initKeepingEvents() takes a list that was decoded earlier.
 */
#include "service/models/ResEventsGraph.h"

#include "service/models/ModelDescription.h"

std::shared_ptr<ResEventsGraph> ResEventsGraph::initKeepingEvents(const kit::JsonValue* dictionary, const ModelList<ResEvent>& events)
{
    if (!isDictionary(dictionary))
        return nullptr;
    auto graph = std::make_shared<ResEventsGraph>();
    // Calling readFigures() and not readDictionary() is what skips decoding "events" again.
    graph->readFigures(*dictionary);
    graph->m_events = events;
    return graph;
}

void ResEventsGraph::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readFigures(dictionary);
    readList(dictionary, "events", m_events);
}

// A figure added here reaches both ways of reading; one added to readDictionary() alone would keep
// its default in a graph from initKeepingEvents().
void ResEventsGraph::readFigures(const kit::JsonValue& dictionary)
{
    readInteger(dictionary, "ml", m_fullTime);
    readInteger(dictionary, "status", m_status);
}

void ResEventsGraph::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("fullTime", m_fullTime);
    description.add("status", m_status);
    description.add("events", m_events);
}
