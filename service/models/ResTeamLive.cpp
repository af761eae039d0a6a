#include "service/models/ResTeamLive.h"

void ResTeamLive::readDictionary(const kit::Json& dictionary)
{
    ResTeam::readDictionary(dictionary);
    readText(dictionary, "i", m_id);
    readText(dictionary, "n", m_name);
    readFlag(dictionary, "f", m_focus);
}
