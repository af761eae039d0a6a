/*
 * Builds a message from its dictionary: the type text becomes a number, the related objects are
 * read as models, and the comment's class follows from the type. The related objects other than
 * the comment are looked for whatever the type is, so a message may hold several or none of them.
 */
#include "service/models/ResNotificationMessage.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"
#include "service/models/ResNewsComment.h"
#include "service/models/ResRaceComment.h"

#include <nlohmann/json.hpp>

void ResNotificationMessage::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    // Must come before the comment is read, which depends on it. After reading, the type is one of
    // the listed codes; 0 is left just for a message that was never read.
    m_type = typeCode(textAt(dictionary, "type"));
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
    readFlag(dictionary, "is_read", m_isRead);
    readModel(dictionary, "dongtai", m_news);
    readModel(dictionary, "race", m_race);
    readModel(dictionary, "follower", m_follower);
    readModel(dictionary, "jingcai", m_recommend);
    // Anything but a dictionary leaves the data null. The converted copy is held as const, so
    // those sharing it cannot change it through this pointer.
    if (auto* data = find(dictionary, "data"); isDictionary(data))
        m_data = std::make_shared<const kit::Json>(data->toJson());
    // Both branches store into the same base pointer, but build the class that fits the type. For
    // other types the "comment" key is not read.
    if (m_type == NewsComment)
        readModel<ResComment, ResNewsComment>(dictionary, "comment", m_comment);
    else if (m_type == RaceComment)
        readModel<ResComment, ResRaceComment>(dictionary, "comment", m_comment);
}

void ResNotificationMessage::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("addTime", m_addTime);
    description.add("id", m_id);
    description.add("news", m_news);
    description.add("race", m_race);
    description.add("type", m_type);
    description.add("comment", m_comment);
    description.add("follower", m_follower);
    description.add("recommend", m_recommend);
    description.add("isRead", m_isRead);
    description.add("data", m_data);
}

// Compares the whole text, case included, with each entry in turn: "goal" gives 5, while "Goal" or
// no text gives 100.
long ResNotificationMessage::typeCode(const std::optional<std::string>& type)
{
    static constexpr std::pair<const char*, long> codes[] = {
        { "dongtai_comment", NewsComment },
        { "race_comment", RaceComment },
        { "jingcai_end", RecommendEnd },
        { "follow", Follow },
        { "race_end", RaceEnd },
        { "race_begin", RaceBegin },
        { "goal", Goal },
    };
    if (type) {
        for (auto& [text, code] : codes) {
            if (*type == text)
                return code;
        }
    }
    // A type the table does not list still yields a usable message, just without a comment.
    return Other;
}
