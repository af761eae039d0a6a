/*
 * Reads a user's public record from JSON and lists its fields for the description. Most values are
 * assigned straight from the lookup, while the return rates come from a nested object and are
 * touched only when that object is there. The win rates and tip counts are described here but not
 * read.
 */
#include "service/models/ResUser.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

void ResUser::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    m_userId = textAt(dictionary, "user_id");
    m_userName = textAt(dictionary, "username");
    // The choice depends on the key being found, not on its value: once "photo_url" is found,
    // "photo" is not consulted, even if the first yields no text.
    if (auto* url = find(dictionary, "photo_url"))
        m_photo = textValue(*url);
    else
        m_photo = textAt(dictionary, "photo");
    // Cleared first so that a record without the key ends as not followed, whatever this object
    // held before.
    m_isFollowed = false;
    readFlag(dictionary, "is_followed", m_isFollowed);
    m_coinCount = textAt(dictionary, "coin");
    m_newsCount = textAt(dictionary, "dongtai_cnt");
    m_recommendCount = textAt(dictionary, "jingcai_cnt");
    // Without a "paihang" dictionary the three rates keep their earlier values. The "quarter" rate
    // is the one stored as the season's.
    if (auto* ranking = find(dictionary, "paihang"); isDictionary(ranking)) {
        m_seasonReturnRate = textAt(*ranking, "quarter_yinglilv");
        m_monthReturnRate = textAt(*ranking, "month_yinglilv");
        m_weekReturnRate = textAt(*ranking, "week_yinglilv");
    }
}

void ResUser::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("userId", m_userId);
    description.add("userName", m_userName);
    description.add("photo", m_photo);
    description.add("isFollowed", m_isFollowed);
    description.add("coinCount", m_coinCount);
    description.add("newsCount", m_newsCount);
    description.add("recommendCount", m_recommendCount);
    description.add("seasonReturnRate", m_seasonReturnRate);
    description.add("monthReturnRate", m_monthReturnRate);
    description.add("weekReturnRate", m_weekReturnRate);
    description.add("seasonWinRate", m_seasonWinRate);
    description.add("monthWinRate", m_monthWinRate);
    description.add("weekWinRate", m_weekWinRate);
    description.add("seasonRecommendCount", m_seasonRecommendCount);
    description.add("monthRecommendCount", m_monthRecommendCount);
    description.add("weekRecommendCount", m_weekRecommendCount);
}
