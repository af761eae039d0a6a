#include "service/models/ResAttackLive.h"

void ResAttackLive::readDictionary(const kit::JsonValue& dictionary)
{
    ResAttack::readDictionary(dictionary);
    readInteger(dictionary, "ha", m_hostAttack);
    readInteger(dictionary, "hd", m_hostDAttack);
    readInteger(dictionary, "hso", m_hostShotOn);
    readInteger(dictionary, "hsf", m_hostShotOff);
    readInteger(dictionary, "ga", m_guestAttack);
    readInteger(dictionary, "gd", m_guestDAttack);
    readInteger(dictionary, "gso", m_guestShotOn);
    readInteger(dictionary, "gsf", m_guestShotOff);
}
