#include "service/models/ResNewsComment.h"

void ResNewsComment::readDictionary(const kit::Json& dictionary)
{
    ResComment::readDictionary(dictionary);
    readText(dictionary, "dongtai_id", m_ownerId);
    readReplyToComment(dictionary, [](const kit::Json* reply) -> std::shared_ptr<ResComment> { return ResNewsComment::initWithDictionary(reply); });
}
