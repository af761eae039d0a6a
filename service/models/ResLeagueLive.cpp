#include "service/models/ResLeagueLive.h"

void ResLeagueLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResLeague::readDictionary(dictionary);
    readText(dictionary, "i", m_id);
    readText(dictionary, "fn", m_name);
    readText(dictionary, "n", m_shortName);
    readFlag(dictionary, "jc", m_isJingCai);
    readFlag(dictionary, "zc", m_isZuCai);
    readFlag(dictionary, "bd", m_isDanChang);
    readFlag(dictionary, "f", m_focus);
}
