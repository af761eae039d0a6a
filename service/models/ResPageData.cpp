#include "service/models/ResPageData.h"

void ResPageData::readDictionary(const kit::Json& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "total", m_totalCount);
    readInteger(dictionary, "page", m_pageNumber);
}
