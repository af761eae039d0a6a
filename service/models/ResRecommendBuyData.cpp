/*
 * Reads the answer to a purchase: the tip, sent under "jingcai" and described as
 * "recommendDetail", and the coin balance beside it.
 */
#include "service/models/ResRecommendBuyData.h"

#include "service/models/ModelDescription.h"
#include "service/models/ModelReading.h"

void ResRecommendBuyData::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readModel(dictionary, "jingcai", m_recommendDetail);
    readInteger(dictionary, "coin", m_coin);
}

void ResRecommendBuyData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("recommendDetail", m_recommendDetail);
    description.add("coin", m_coin);
}
