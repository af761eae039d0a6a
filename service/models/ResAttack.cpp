#include "service/models/ResAttack.h"

#include "service/models/ModelDescription.h"

void ResAttack::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readInteger(dictionary, "host_attack", m_hostAttack);
    readInteger(dictionary, "host_danger", m_hostDAttack);
    readInteger(dictionary, "host_shotongoal", m_hostShotOn);
    readInteger(dictionary, "host_shotoffgoal", m_hostShotOff);
    readInteger(dictionary, "host_qiuquan", m_hostQiuQuan);
    readInteger(dictionary, "guest_attack", m_guestAttack);
    readInteger(dictionary, "guest_danger", m_guestDAttack);
    readInteger(dictionary, "guest_shotongoal", m_guestShotOn);
    readInteger(dictionary, "guest_shotoffgoal", m_guestShotOff);
    readInteger(dictionary, "guest_qiuquan", m_guestQiuQuan);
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
