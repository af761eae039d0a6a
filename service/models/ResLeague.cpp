/*
 * Adds the league's own fields to those of a team. Plain values are read in readDictionary(),
 * while the short name goes through readTexts() into the compact text store shared with ResTeam.
 */
#include "service/models/ResLeague.h"

#include "service/models/ModelDescription.h"

void ResLeague::readDictionary(const kit::JsonValue& dictionary)
{
    ResTeam::readDictionary(dictionary);
    readFlag(dictionary, "important", m_important);
    readInteger(dictionary, "star", m_star);
}

void ResLeague::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResTeam::readTexts(dictionary, texts);
    // ShortNameText is numbered from TeamTextCount, so this slot never overlaps one of the team's
    // texts.
    readText(dictionary, "short_name", texts, ShortNameText);
}

void ResLeague::describe(ModelDescription& description) const
{
    ResTeam::describe(description);
    description.add("important", m_important);
    description.add("shortName", shortName());
    description.add("star", m_star);
    description.add("isJingCai", m_isJingCai);
    description.add("isZuCai", m_isZuCai);
    description.add("isDanChang", m_isDanChang);
}
