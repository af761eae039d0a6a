#pragma once

#include "kit/base/CompactFields.h"
#include "service/models/BaseResponse.h"

// One event of a match's timeline.
class ResEvent : public ResponseModel<ResEvent> {
public:
    // The minute of the event.
    long status() const { return m_status; }
    void setStatus(long status) { m_status = status; }
    std::optional<std::string> content() const { return m_texts.text(ContentText); }
    void setContent(std::optional<std::string> content) { m_texts.set(ContentText, content); }
    // The kind of event; "host_goal" and "guest_goal" are drawn as goals.
    std::optional<std::string> type() const { return m_texts.text(TypeText); }
    void setType(std::optional<std::string> type) { m_texts.set(TypeText, type); }

protected:
    // The index of each text field in m_texts.
    enum EventText : size_t {
        ContentText,
        TypeText,
    };

    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;
    // Reads this level's text fields into the one builder of a reading; every override runs its
    // base's first, so a later level's reading wins where two read one field.
    virtual void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&);

    long m_status = 0;
    // The texts, held sparsely in one packed block; getters return copies.
    kit::CompactFields m_texts;
};
