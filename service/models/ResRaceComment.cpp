/*
 * Reads a match comment: "race_id" becomes the owner id, and the comment replied to is a
 * ResRaceComment too.
 */
#include "service/models/ResRaceComment.h"

void ResRaceComment::readDictionary(const kit::JsonValue& dictionary)
{
    ResComment::readDictionary(dictionary);
    readText(dictionary, "race_id", m_ownerId);
    readReplyToComment(dictionary, [](const kit::JsonValue* reply) -> std::shared_ptr<ResComment> { return ResRaceComment::initWithDictionary(reply); });
}
