/*
 * Reads the page through the base and then marks each match in it as a favourite.
 */
#include "service/models/ResMyFavedList.h"

void ResMyFavedList::readDictionary(const kit::JsonValue& dictionary)
{
    ResPagedList<ResMyFavedList, ResRace>::readDictionary(dictionary);
    // The list is absent when the page had no matches.
    if (m_list) {
        for (auto& race : *m_list)
            race->setIsFaved(true);
    }
}
