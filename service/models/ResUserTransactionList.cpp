/*
 * Reads a page of transactions and describes it: the base class handles its own part first, then
 * the list goes by the key "transactions" in both directions.
 */
#include "service/models/ResUserTransactionList.h"

#include "service/models/ModelDescription.h"

void ResUserTransactionList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "transactions", m_transactions);
}

void ResUserTransactionList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("transactions", m_transactions);
}
