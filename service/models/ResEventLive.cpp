/*
 * Overrides only the text step; the minute and the packing stay with ResEvent::readDictionary().
 */
#include "service/models/ResEventLive.h"

void ResEventLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResEvent::readTexts(dictionary, texts);
    readText(dictionary, "c", texts, ContentText);
    readText(dictionary, "t", texts, TypeText);
}
