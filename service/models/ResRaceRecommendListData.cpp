/*
 * Reads a page of tips: the page's own fields through ResPageData first, then the tips sent under
 * "jingcai", which describe() lists as "recommends".
 */
#include "service/models/ResRaceRecommendListData.h"

#include "service/models/ModelDescription.h"

void ResRaceRecommendListData::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "jingcai", m_recommends);
}

void ResRaceRecommendListData::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("recommends", m_recommends);
}
