#pragma once

#include "service/models/ModelDescription.h"
#include "service/models/ResPageData.h"

// The base of the paged answers that hold one list: the page fields, then one list read from the JSON
// array Self::listKey (a list exists only when the array has elements),
// each element built as Element and held as Stored. Self names the list in its printable form with
// Self::listName and gives it its public accessors.
template<typename Self, typename Element, typename Stored = Element>
class ResPagedList : public ResponseModel<Self, ResPageData> {
protected:
    void readDictionary(const kit::JsonValue& dictionary) override
    {
        ResPageData::readDictionary(dictionary);
        BaseResponse::readList<Stored, Element>(dictionary, Self::listKey, m_list);
    }
    void describe(ModelDescription& description) const override
    {
        ResPageData::describe(description);
        description.add(Self::listName, m_list);
    }

    ModelList<Stored> m_list;
};
