#include "service/models/ResEventLive.h"

void ResEventLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResEvent::readDictionary(dictionary);
    readText(dictionary, "c", m_content);
    readText(dictionary, "t", m_type);
}
