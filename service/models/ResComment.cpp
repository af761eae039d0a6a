/*
 * Reads the plain fields of a comment and gives subclasses the depth-limited step that builds the
 * comment it answers. A per-thread counter links the nested calls of one chain, since each level
 * is a separate object.
 */
#include "service/models/ResComment.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

namespace {

// The comments of the chain being read on this thread; answers are decoded on several threads.
thread_local int replyDepth = 0;

}

// Neither m_ownerId nor m_replyToComment is filled here; the subclasses read those.
void ResComment::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    readText(dictionary, "reply_to", m_replyTo);
    readHtmlText(dictionary, "comment", m_comment);
    readFlag(dictionary, "is_deleted", m_isDeleted);
    readModel(dictionary, "user", m_user);
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
}

void ResComment::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("ownerId", m_ownerId);
    description.add("replyTo", m_replyTo);
    description.add("comment", m_comment);
    description.add("isDeleted", m_isDeleted);
    description.add("user", m_user);
    description.add("addTime", m_addTime);
    description.add("replyToComment", m_replyToComment);
}

void ResComment::readReplyToComment(const kit::JsonValue& dictionary, const std::function<std::shared_ptr<ResComment>(const kit::JsonValue*)>& build)
{
    auto* reply = find(dictionary, "reply_to_comment");
    // The first comment of a chain gets here with replyDepth 0 and the 64th with 63, which equals
    // maxReplyDepth - 1, so a 65th is not built.
    if (!isDictionary(reply) || replyDepth >= maxReplyDepth - 1)
        return;
    // The count must be raised before build(), because reading the nested comment can enter this
    // method again on the same thread.
    ++replyDepth;
    m_replyToComment = build(reply);
    --replyDepth;
}
