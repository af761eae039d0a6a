#include "service/models/ResNewsCommentsList.h"

#include "service/models/ModelDescription.h"

void ResNewsCommentsList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "comments", m_comments);
    if (!m_comments)
        m_comments.emplace();
}

void ResNewsCommentsList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("comments", m_comments);
}
