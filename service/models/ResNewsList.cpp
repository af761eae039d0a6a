/*
 * Reads the page fields and then the posts under "dongtai", and describes them under the name
 * "news".
 */
#include "service/models/ResNewsList.h"

#include "service/models/ModelDescription.h"

void ResNewsList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "dongtai", m_news);
}

void ResNewsList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("news", m_news);
}
