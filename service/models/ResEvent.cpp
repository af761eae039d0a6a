/*
 * Reads an event in two steps: the minute goes straight to a member, while the texts pass through
 * one builder that the virtual readTexts() fills.
 */
#include "service/models/ResEvent.h"

#include "service/models/ModelDescription.h"

void ResEvent::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "status", m_status);
    kit::CompactFields::Builder texts(m_texts);
    readTexts(dictionary, texts);
    // Replaces the packed block once, after every override of readTexts() has run.
    m_texts = texts.build();
}

void ResEvent::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    readText(dictionary, "content", texts, ContentText);
    readText(dictionary, "type", texts, TypeText);
}

void ResEvent::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("status", m_status);
    description.add("content", content());
    description.add("type", type());
}
