#pragma once

#include "service/models/BaseResponse.h"

#include <cstdint>
#include <optional>

// The answer to buying a match's analysis: whether the analysis is now open to the user
// ("can_view") and the user's coin balance after the purchase ("coin"), which counts only when the
// service sent it as a number.
class ResRaceBuyAnalysis : public ResponseModel<ResRaceBuyAnalysis> {
public:
    bool canView() const { return m_canView; }
    void setCanView(bool canView) { m_canView = canView; }
    const std::optional<int64_t>& coin() const { return m_coin; }
    void setCoin(std::optional<int64_t> coin) { m_coin = coin; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    bool m_canView = false;
    std::optional<int64_t> m_coin;
};
