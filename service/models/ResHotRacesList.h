#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResRace.h"

// The hot matches answer: up to two sections of matches, the running ones ("ongoing") and then the
// next ones ("next"), each present only when its array has matches. The list of sections always
// exists; sectionKinds() says, index for index, which group each section holds.
class ResHotRacesList : public ResponseModel<ResHotRacesList> {
public:
    enum class SectionKind {
        Ongoing,
        Next,
    };

    const std::vector<SectionKind>& sectionKinds() const { return m_sectionKinds; }
    void setSectionKinds(std::vector<SectionKind> kinds) { m_sectionKinds = std::move(kinds); }
    const std::vector<std::vector<std::shared_ptr<ResRace>>>& dataArray() const { return m_dataArray; }
    std::vector<std::vector<std::shared_ptr<ResRace>>>& dataArray() { return m_dataArray; }
    void setDataArray(std::vector<std::vector<std::shared_ptr<ResRace>>> dataArray) { m_dataArray = std::move(dataArray); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::vector<std::vector<std::shared_ptr<ResRace>>> m_dataArray;
    std::vector<SectionKind> m_sectionKinds;
};
