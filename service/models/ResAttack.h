#pragma once

#include "service/models/BaseResponse.h"

#include <array>
#include <span>
#include <string_view>

// Attack figures of a match (from "race_plus"): attacks, dangerous attacks, shots on and off target
// and possession of each side.
class ResAttack : public ResponseModel<ResAttack> {
public:
    long hostAttack() const { return m_hostAttack; }
    void setHostAttack(long hostAttack) { m_hostAttack = hostAttack; }
    long hostDAttack() const { return m_hostDAttack; }
    void setHostDAttack(long hostDAttack) { m_hostDAttack = hostDAttack; }
    long hostShotOn() const { return m_hostShotOn; }
    void setHostShotOn(long hostShotOn) { m_hostShotOn = hostShotOn; }
    long hostShotOff() const { return m_hostShotOff; }
    void setHostShotOff(long hostShotOff) { m_hostShotOff = hostShotOff; }
    long hostQiuQuan() const { return m_hostQiuQuan; }
    void setHostQiuQuan(long hostQiuQuan) { m_hostQiuQuan = hostQiuQuan; }
    long guestAttack() const { return m_guestAttack; }
    void setGuestAttack(long guestAttack) { m_guestAttack = guestAttack; }
    long guestDAttack() const { return m_guestDAttack; }
    void setGuestDAttack(long guestDAttack) { m_guestDAttack = guestDAttack; }
    long guestShotOn() const { return m_guestShotOn; }
    void setGuestShotOn(long guestShotOn) { m_guestShotOn = guestShotOn; }
    long guestShotOff() const { return m_guestShotOff; }
    void setGuestShotOff(long guestShotOff) { m_guestShotOff = guestShotOff; }
    long guestQiuQuan() const { return m_guestQiuQuan; }
    void setGuestQiuQuan(long guestQiuQuan) { m_guestQiuQuan = guestQiuQuan; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // The keys of the long form, found in one pass (KeyLookup) and read by readAttack() in this
    // order; the live form finds its short keys in the same pass.
    static constexpr size_t AttackKeyCount = 10;
    static constexpr std::array<std::string_view, AttackKeyCount> attackKeyNames { "host_attack", "host_danger", "host_shotongoal",
        "host_shotoffgoal", "host_qiuquan", "guest_attack", "guest_danger", "guest_shotongoal", "guest_shotoffgoal", "guest_qiuquan" };
    void readAttack(std::span<const kit::JsonValue* const, AttackKeyCount> found);

    long m_hostAttack = 0;
    long m_hostDAttack = 0;
    long m_hostShotOn = 0;
    long m_hostShotOff = 0;
    long m_hostQiuQuan = 0;
    long m_guestAttack = 0;
    long m_guestDAttack = 0;
    long m_guestShotOn = 0;
    long m_guestShotOff = 0;
    long m_guestQiuQuan = 0;
};
