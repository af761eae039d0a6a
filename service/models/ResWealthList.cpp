#include "service/models/ResWealthList.h"

void ResWealthList::readDictionary(const kit::Json& dictionary)
{
    ResRankList::readDictionary(dictionary);
    m_users.reset();
    readList(dictionary, "users", m_users);
}
