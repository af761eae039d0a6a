#pragma once

#include "service/models/BaseResponse.h"

// Whether the user may put a price on tips ("can_shoufei"; absent means no).
class ResCanChargeRecommend : public ResponseModel<ResCanChargeRecommend> {
public:
    bool canShoufei() const { return m_canShoufei; }
    void setCanShoufei(bool canShoufei) { m_canShoufei = canShoufei; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    bool m_canShoufei = false;
};
