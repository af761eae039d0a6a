/*
 * Reads the page fields and then the messages under "notifications", and describes both parts in
 * the same order.
 */
#include "service/models/ResNotificationMessageList.h"

#include "service/models/ModelDescription.h"

void ResNotificationMessageList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "notifications", m_notifications);
}

void ResNotificationMessageList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("notifications", m_notifications);
}
