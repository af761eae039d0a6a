#include "service/models/ResTeamLive.h"

void ResTeamLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResTeam::readDictionary(dictionary);
    readText(dictionary, "i", m_id);
    readText(dictionary, "n", m_name);
    readFlag(dictionary, "f", m_focus);
}
