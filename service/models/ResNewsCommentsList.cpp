/*
 * Reads the page, then turns an absent list into an empty one so callers can loop without a check.
 */
#include "service/models/ResNewsCommentsList.h"

void ResNewsCommentsList::readDictionary(const kit::JsonValue& dictionary)
{
    ResPagedList<ResNewsCommentsList, ResNewsComment>::readDictionary(dictionary);
    if (!m_list)
        m_list.emplace();
}
