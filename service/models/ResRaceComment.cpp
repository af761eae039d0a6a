#include "service/models/ResRaceComment.h"

void ResRaceComment::readDictionary(const kit::Json& dictionary)
{
    ResComment::readDictionary(dictionary);
    readText(dictionary, "race_id", m_ownerId);
    readReplyToComment(dictionary, [](const kit::Json* reply) -> std::shared_ptr<ResComment> { return ResRaceComment::initWithDictionary(reply); });
}
