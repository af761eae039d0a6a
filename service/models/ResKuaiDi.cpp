/*
 * Reads the carrier and the tracking number as texts after the common answer fields, and describes
 * them in the same order.
 */
#include "service/models/ResKuaiDi.h"

#include "service/models/ModelDescription.h"

void ResKuaiDi::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "company", m_company);
    readText(dictionary, "number", m_number);
}

void ResKuaiDi::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("company", m_company);
    description.add("number", m_number);
}
