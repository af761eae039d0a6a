/*
 * Adds the host, guest and tie odds to the goal snapshot. They stay optional texts from the answer
 * to the getters, so no conversion to a number can round or reformat them. Reading and describing
 * both extend the base class's versions.
 */
#pragma once

#include "service/models/ResGoalPanKouData.h"

// A win-draw-lose snapshot; its odds are kept as sent.
class ResWinLosePanKouData : public ResponseModel<ResWinLosePanKouData, ResGoalPanKouData> {
public:
    const std::optional<std::string>& hostSp() const { return m_hostSp; }
    void setHostSp(std::optional<std::string> hostSp) { m_hostSp = std::move(hostSp); }
    const std::optional<std::string>& guestSp() const { return m_guestSp; }
    void setGuestSp(std::optional<std::string> guestSp) { m_guestSp = std::move(guestSp); }
    const std::optional<std::string>& tieSp() const { return m_tieSp; }
    void setTieSp(std::optional<std::string> tieSp) { m_tieSp = std::move(tieSp); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // Unset is distinct from an empty text, so callers must test the optional before they use its
    // value.
    std::optional<std::string> m_hostSp;
    std::optional<std::string> m_guestSp;
    std::optional<std::string> m_tieSp;
};
