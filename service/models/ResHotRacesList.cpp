/*
 * Reads up to two lists of matches into one list of sections and records the kind of each section
 * beside it.
 */
#include "service/models/ResHotRacesList.h"

#include "service/models/ModelDescription.h"

void ResHotRacesList::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    for (auto [key, kind] : { std::pair { "ongoing", SectionKind::Ongoing }, std::pair { "next", SectionKind::Next } }) {
        ModelList<ResRace> section;
        readList(dictionary, key, section);
        if (section) {
            // Both vectors grow together, which keeps their indexes aligned: if only "next" has
            // matches, section 0 is that list and kind 0 is Next.
            m_dataArray.push_back(std::move(*section));
            m_sectionKinds.push_back(kind);
        }
    }
}

void ResHotRacesList::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("dataArray", m_dataArray);
}
