/*
 * Reads the ten figures of both sides in two steps: one lookup pass turns the dictionary into an
 * array of value pointers, then readAttack() hands each slot to its member. The split lets
 * ResAttackLive run its own, longer lookup and still reuse readAttack() for the long keys.
 */
#include "service/models/ResAttack.h"

#include "service/models/KeyLookup.h"
#include "service/models/ModelDescription.h"

void ResAttack::readDictionary(const kit::JsonValue& dictionary)
{
    static constexpr KeyLookup<AttackKeyCount> keys(attackKeyNames);
    BaseResponse::readDictionary(dictionary);
    readAttack(keys.find(dictionary));
}

// Slots are matched by position alone: found[i] holds the value for attackKeyNames[i], so found[4]
// is "host_qiuquan" and found[5] is "guest_attack". A change to the order of that array must be
// made here too, or figures land in the wrong members without any compile error.
void ResAttack::readAttack(std::span<const kit::JsonValue* const, AttackKeyCount> found)
{
    readInteger(found[0], m_hostAttack);
    readInteger(found[1], m_hostDAttack);
    readInteger(found[2], m_hostShotOn);
    readInteger(found[3], m_hostShotOff);
    readInteger(found[4], m_hostQiuQuan);
    readInteger(found[5], m_guestAttack);
    readInteger(found[6], m_guestDAttack);
    readInteger(found[7], m_guestShotOn);
    readInteger(found[8], m_guestShotOff);
    readInteger(found[9], m_guestQiuQuan);
}

void ResAttack::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("hostAttack", m_hostAttack);
    description.add("hostDAttack", m_hostDAttack);
    description.add("hostShotOn", m_hostShotOn);
    description.add("hostShotOff", m_hostShotOff);
    description.add("hostQiuQuan", m_hostQiuQuan);
    description.add("guestAttack", m_guestAttack);
    description.add("guestDAttack", m_guestDAttack);
    description.add("guestShotOn", m_guestShotOn);
    description.add("guestShotOff", m_guestShotOff);
    description.add("guestQiuQuan", m_guestQiuQuan);
}
