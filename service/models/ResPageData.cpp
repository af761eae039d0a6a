/*
 * Reads the list's total size and the page number from "total" and "page", and describes both
 * after the common answer fields.
 */
#include "service/models/ResPageData.h"

#include "service/models/ModelDescription.h"

void ResPageData::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "total", m_totalCount);
    readInteger(dictionary, "page", m_pageNumber);
}

void ResPageData::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("totalCount", m_totalCount);
    description.add("pageNumber", m_pageNumber);
}
