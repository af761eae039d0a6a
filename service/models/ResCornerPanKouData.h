/*
 * Adds two corner counts, two odds and a line text to the snapshot base. Reading a dictionary and
 * calling the setters write the same members, and the setters store what they are given without a
 * range check.
 */
#pragma once

#include "service/models/ResPanKouDataBase.h"

// A corner snapshot, with the corners at its minute. The odds are held in single precision.
class ResCornerPanKouData : public ResponseModel<ResCornerPanKouData, ResPanKouDataBase> {
public:
    long hostCorner() const { return m_hostCorner; }
    void setHostCorner(long hostCorner) { m_hostCorner = hostCorner; }
    long guestCorner() const { return m_guestCorner; }
    void setGuestCorner(long guestCorner) { m_guestCorner = guestCorner; }
    float cornerUpSp() const { return m_cornerUpSp; }
    void setCornerUpSp(float cornerUpSp) { m_cornerUpSp = cornerUpSp; }
    float cornerLowSp() const { return m_cornerLowSp; }
    void setCornerLowSp(float cornerLowSp) { m_cornerLowSp = cornerLowSp; }
    const std::optional<std::string>& cornerbet() const { return m_cornerbet; }
    void setCornerbet(std::optional<std::string> cornerbet) { m_cornerbet = std::move(cornerbet); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    long m_hostCorner = 0;
    long m_guestCorner = 0;
    // Single precision rounds most decimal odds: 0.9 is held as about 0.89999998, so comparing it
    // with the double 0.9 finds them unequal.
    float m_cornerUpSp = 0;
    float m_cornerLowSp = 0;
    // Stays text, and an unset line differs from an empty one.
    std::optional<std::string> m_cornerbet;
};
