#include "service/models/ResAttackLive.h"

#include "service/models/KeyLookup.h"

void ResAttackLive::readDictionary(const kit::JsonValue& dictionary)
{
    // The long keys and the short ones in one pass; the short ones are read after, so they win.
    static constexpr KeyLookup<AttackKeyCount + 8> keys(joinKeys(attackKeyNames, std::array<std::string_view, 8> { "ha", "hd", "hso", "hsf", "ga", "gd", "gso", "gsf" }));
    const auto found = keys.find(dictionary);
    BaseResponse::readDictionary(dictionary);
    readAttack(std::span(found).first<AttackKeyCount>());
    readInteger(found[AttackKeyCount + 0], m_hostAttack);
    readInteger(found[AttackKeyCount + 1], m_hostDAttack);
    readInteger(found[AttackKeyCount + 2], m_hostShotOn);
    readInteger(found[AttackKeyCount + 3], m_hostShotOff);
    readInteger(found[AttackKeyCount + 4], m_guestAttack);
    readInteger(found[AttackKeyCount + 5], m_guestDAttack);
    readInteger(found[AttackKeyCount + 6], m_guestShotOn);
    readInteger(found[AttackKeyCount + 7], m_guestShotOff);
}
