/*
 * Reads a comment through ResComment, then adds the post's id as its owner and the comment it
 * replies to.
 */
#include "service/models/ResNewsComment.h"

void ResNewsComment::readDictionary(const kit::JsonValue& dictionary)
{
    ResComment::readDictionary(dictionary);
    readText(dictionary, "dongtai_id", m_ownerId);
    // The function makes the quoted comment a ResNewsComment as well, although it is returned as
    // the base type.
    readReplyToComment(dictionary, [](const kit::JsonValue* reply) -> std::shared_ptr<ResComment> { return ResNewsComment::initWithDictionary(reply); });
}
