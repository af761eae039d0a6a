/*
 * Reads a ranking through the base, then replaces its list with one read again from "users".
 */
#include "service/models/ResWealthList.h"

void ResWealthList::readDictionary(const kit::JsonValue& dictionary)
{
    ResRankList::readDictionary(dictionary);
    // Clears what the base call has just read, so the second read starts from an empty list.
    m_list.reset();
    readList(dictionary, "users", m_list);
}
