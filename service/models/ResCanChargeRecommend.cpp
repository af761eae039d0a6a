/*
 * Reads the single flag "can_shoufei" after the base's own reading and lists it in the description
 * after the base's entries.
 */
#include "service/models/ResCanChargeRecommend.h"

#include "service/models/ModelDescription.h"

void ResCanChargeRecommend::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readFlag(dictionary, "can_shoufei", m_canShoufei);
}

void ResCanChargeRecommend::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("canShoufei", m_canShoufei);
}
