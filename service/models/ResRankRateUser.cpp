/*
 * Reads a ranking row into the fields inherited from ResUser, taking the rates and counts from the
 * row itself and the identity from its nested "user" object. ResUser's reading must come first, as
 * the assignments after it replace what it read.
 */
#include "service/models/ResRankRateUser.h"

#include "service/models/ModelReading.h"

void ResRankRateUser::readDictionary(const kit::JsonValue& dictionary)
{
    ResUser::readDictionary(dictionary);
    m_monthReturnRate = textAt(dictionary, "month_yinglilv");
    m_monthWinRate = textAt(dictionary, "month_shenglv");
    m_monthRecommendCount = textAt(dictionary, "month_cnt");
    m_seasonRecommendCount = textAt(dictionary, "quarter_cnt");
    m_seasonWinRate = textAt(dictionary, "quarter_shenglv");
    m_seasonReturnRate = textAt(dictionary, "quarter_yinglilv");
    m_weekWinRate = textAt(dictionary, "week_shenglv");
    m_weekReturnRate = textAt(dictionary, "week_yinglilv");
    m_weekRecommendCount = textAt(dictionary, "week_cnt");
    if (auto* user = find(dictionary, "user"); isDictionary(user)) {
        m_userId = textAt(*user, "user_id");
        m_userName = textAt(*user, "username");
        m_photo = textAt(*user, "photo_url");
        // Reset first, so that a flag ResUser read from the row's top level does not stay when the
        // nested object sends none.
        m_isFollowed = false;
        readFlag(*user, "is_followed", m_isFollowed);
    }
}
