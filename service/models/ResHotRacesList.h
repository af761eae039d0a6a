#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResRace.h"

// The hot matches answer: up to two sections of matches, the running ones ("ongoing") and then the
// next ones ("next"), each present only when its array has matches. The list of sections always
// exists.
class ResHotRacesList : public ResponseModel<ResHotRacesList> {
public:
    const std::vector<std::vector<std::shared_ptr<ResRace>>>& dataArray() const { return m_dataArray; }
    std::vector<std::vector<std::shared_ptr<ResRace>>>& dataArray() { return m_dataArray; }
    void setDataArray(std::vector<std::vector<std::shared_ptr<ResRace>>> dataArray) { m_dataArray = std::move(dataArray); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::vector<std::vector<std::shared_ptr<ResRace>>> m_dataArray;
};
