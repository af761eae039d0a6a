/*
 * Fills the eight attack figures, four for each team, from the "_count" keys, after ResAttack has
 * read the same dictionary.
 */
#include "service/models/ResHistoryAttack.h"

void ResHistoryAttack::readDictionary(const kit::JsonValue& dictionary)
{
    // Must stay first: the reads below write to inherited fields, and running the base afterwards
    // could put its values over them.
    ResAttack::readDictionary(dictionary);
    readInteger(dictionary, "host_attack_count", m_hostAttack);
    readInteger(dictionary, "host_danger_count", m_hostDAttack);
    readInteger(dictionary, "host_shoton_count", m_hostShotOn);
    readInteger(dictionary, "host_shotoff_count", m_hostShotOff);
    readInteger(dictionary, "guest_attack_count", m_guestAttack);
    readInteger(dictionary, "guest_danger_count", m_guestDAttack);
    readInteger(dictionary, "guest_shoton_count", m_guestShotOn);
    readInteger(dictionary, "guest_shotoff_count", m_guestShotOff);
}
