#include "service/models/ResMyFavedList.h"

#include "service/models/ModelDescription.h"

void ResMyFavedList::readDictionary(const kit::Json& dictionary)
{
    ResPageData::readDictionary(dictionary);
    readList(dictionary, "races", m_races);
    if (m_races) {
        for (auto& race : *m_races)
            race->setIsFaved(true);
    }
}

void ResMyFavedList::describe(ModelDescription& description) const
{
    ResPageData::describe(description);
    description.add("races", m_races);
}
