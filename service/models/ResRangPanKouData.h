/*
 * Holds a handicap line as text, with the odds of the host and guest sides, on top of the fields
 * of ResGoalPanKouData.
 */
#pragma once

#include "service/models/ResGoalPanKouData.h"

// A handicap snapshot. The odds are held in single precision, as the service computes them.
class ResRangPanKouData : public ResponseModel<ResRangPanKouData, ResGoalPanKouData> {
public:
    const std::optional<std::string>& hostRangfen() const { return m_hostRangfen; }
    void setHostRangfen(std::optional<std::string> hostRangfen) { m_hostRangfen = std::move(hostRangfen); }
    // Compare with a float, not a double: 1.95 held here widens to about 1.95000005, so a test
    // against the double 1.95 fails.
    float hostRangfenSp() const { return m_hostRangfenSp; }
    void setHostRangfenSp(float hostRangfenSp) { m_hostRangfenSp = hostRangfenSp; }
    float guestRangfenSp() const { return m_guestRangfenSp; }
    void setGuestRangfenSp(float guestRangfenSp) { m_guestRangfenSp = guestRangfenSp; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_hostRangfen;
    // Both odds are 0 until read or set.
    float m_hostRangfenSp = 0;
    float m_guestRangfenSp = 0;
};
