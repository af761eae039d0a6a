#pragma once

#include "service/models/ResBaseInfo.h"

// A team.
class ResTeam : public ResponseModel<ResTeam, ResBaseInfo> {
public:
    // The path of the club's logo below the service's static image host, "team/b/<iconId>.png"; none
    // without an id, or with one that is not a single path segment of letters, digits, "-" and "_".
    std::optional<std::string> logoPath() const;

    bool focus() const { return m_focus; }
    void setFocus(bool focus) { m_focus = focus; }
    float focusRate() const { return m_focusRate; }
    void setFocusRate(float focusRate) { m_focusRate = focusRate; }
    std::optional<std::string> countryId() const { return m_texts.text(CountryIdText); }
    void setCountryId(std::optional<std::string> countryId) { m_texts.set(CountryIdText, countryId); }
    // The id that names the club's logo image.
    std::optional<std::string> iconId() const { return m_texts.text(IconIdText); }
    void setIconId(std::optional<std::string> iconId) { m_texts.set(IconIdText, iconId); }

protected:
    enum TeamText : size_t {
        CountryIdText = BaseInfoTextCount,
        IconIdText,
        TeamTextCount,
    };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;

    bool m_focus = false;
    float m_focusRate = 0;
};
