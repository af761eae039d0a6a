#pragma once

#include "kit/base/CompactFields.h"
#include "service/models/BaseResponse.h"

// A named entity of the data centre (team, league, country): its id and its name and initial letter
// in the default language, English and traditional Chinese. Its texts and those of the levels
// below it are held sparsely in one packed block; getters return copies.
class ResBaseInfo : public ResponseModel<ResBaseInfo> {
public:
    std::optional<std::string> id() const { return m_texts.text(IdText); }
    void setId(std::optional<std::string> id) { m_texts.set(IdText, id); }
    // The initial letter of the name; the data centre groups and titles its lists by it.
    std::optional<std::string> initial() const { return m_texts.text(InitialText); }
    void setInitial(std::optional<std::string> initial) { m_texts.set(InitialText, initial); }
    std::optional<std::string> name() const { return m_texts.text(NameText); }
    void setName(std::optional<std::string> name) { m_texts.set(NameText, name); }
    std::optional<std::string> enInitial() const { return m_texts.text(EnInitialText); }
    void setEnInitial(std::optional<std::string> enInitial) { m_texts.set(EnInitialText, enInitial); }
    std::optional<std::string> enName() const { return m_texts.text(EnNameText); }
    void setEnName(std::optional<std::string> enName) { m_texts.set(EnNameText, enName); }
    std::optional<std::string> twInitial() const { return m_texts.text(TwInitialText); }
    void setTwInitial(std::optional<std::string> twInitial) { m_texts.set(TwInitialText, twInitial); }
    std::optional<std::string> twName() const { return m_texts.text(TwNameText); }
    void setTwName(std::optional<std::string> twName) { m_texts.set(TwNameText, twName); }

protected:
    // The index of each text field in m_texts; the levels below number theirs on from
    // BaseInfoTextCount.
    enum BaseInfoText : size_t {
        IdText,
        InitialText,
        NameText,
        EnInitialText,
        EnNameText,
        TwInitialText,
        TwNameText,
        BaseInfoTextCount,
    };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    // Reads this level's text fields into the one builder of a reading; every override runs its
    // base's first, so a later level's reading wins where two read one field.
    virtual void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&);

    kit::CompactFields m_texts;
};
