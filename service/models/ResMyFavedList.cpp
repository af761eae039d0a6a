#include "service/models/ResMyFavedList.h"

void ResMyFavedList::readDictionary(const kit::Json& dictionary)
{
    ResPagedList<ResMyFavedList, ResRace>::readDictionary(dictionary);
    if (m_list) {
        for (auto& race : *m_list)
            race->setIsFaved(true);
    }
}
