/*
 * Reads a page of ranked users: the elements are created as ResRankRateUser, which knows the
 * ranking's row layout, but listed as their base ResUser.
 */
#include "service/models/ResRankList.h"

#include "service/models/ModelDescription.h"
#include "service/models/ResRankRateUser.h"

void ResRankList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList<ResUser, ResRankRateUser>(dictionary, "users", m_users);
}

void ResRankList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("users", m_users);
}
