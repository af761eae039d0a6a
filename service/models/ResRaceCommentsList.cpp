/*
 * Reads and describes a page of match comments: the paging part goes first, then the entries under
 * "comments".
 */
#include "service/models/ResRaceCommentsList.h"

#include "service/models/ModelDescription.h"

void ResRaceCommentsList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "comments", m_comments);
}

void ResRaceCommentsList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("comments", m_comments);
}
