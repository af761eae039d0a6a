#pragma once

#include "service/models/ResTeam.h"

// A league. It reads every team field from the same keys; the three pool marks are set only by the
// live feed's form.
class ResLeague : public ResponseModel<ResLeague, ResTeam> {
public:
    bool important() const { return m_important; }
    void setImportant(bool important) { m_important = important; }
    // The short name shown on match cards, league filter buttons and messages.
    std::optional<std::string> shortName() const { return m_texts.text(ShortNameText); }
    void setShortName(std::optional<std::string> shortName) { m_texts.set(ShortNameText, shortName); }
    unsigned long star() const { return m_star; }
    void setStar(unsigned long star) { m_star = star; }
    bool isJingCai() const { return m_isJingCai; }
    void setIsJingCai(bool isJingCai) { m_isJingCai = isJingCai; }
    bool isZuCai() const { return m_isZuCai; }
    void setIsZuCai(bool isZuCai) { m_isZuCai = isZuCai; }
    bool isDanChang() const { return m_isDanChang; }
    void setIsDanChang(bool isDanChang) { m_isDanChang = isDanChang; }

protected:
    enum LeagueText : size_t {
        ShortNameText = TeamTextCount,
        LeagueTextCount,
    };
    static_assert(LeagueTextCount <= kit::CompactFields::capacity);

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;

    bool m_important = false;
    unsigned long m_star = 0;
    bool m_isJingCai = false;
    bool m_isZuCai = false;
    bool m_isDanChang = false;
};
