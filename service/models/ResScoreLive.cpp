#include "service/models/ResScoreLive.h"

void ResScoreLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResScore::readDictionary(dictionary);
    readInteger(dictionary, "gc", m_guestCorner);
    readInteger(dictionary, "gg", m_guestGoal);
    readInteger(dictionary, "gr", m_guestRedCard);
    readInteger(dictionary, "gy", m_guestYellowCard);
    readInteger(dictionary, "hc", m_hostCorner);
    readInteger(dictionary, "hg", m_hostGoal);
    readInteger(dictionary, "hr", m_hostRedCard);
    readInteger(dictionary, "hy", m_hostYellowCard);
}
