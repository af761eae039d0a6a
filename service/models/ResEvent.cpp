#include "service/models/ResEvent.h"

#include "service/models/ModelDescription.h"

void ResEvent::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "status", m_status);
    readText(dictionary, "content", m_content);
    readText(dictionary, "type", m_type);
}

void ResEvent::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("status", m_status);
    description.add("content", m_content);
    description.add("type", m_type);
}
