/*
 * Runs the whole ResTeam reading before the short keys, which write to the same flag and text
 * slots; swapping the order would reverse which form wins.
 */
#include "service/models/ResTeamLive.h"

void ResTeamLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResTeam::readDictionary(dictionary);
    readFlag(dictionary, "f", m_focus);
}

void ResTeamLive::readTexts(const kit::JsonValue& dictionary, kit::CompactFields::Builder& texts)
{
    ResTeam::readTexts(dictionary, texts);
    readText(dictionary, "i", texts, IdText);
    readText(dictionary, "n", texts, NameText);
}
