/*
 * Carries the two texts needed to follow a parcel, filled by readDictionary() and listed by
 * describe().
 */
#pragma once

#include "service/models/BaseResponse.h"

// The parcel of a shipped coin-mall item: carrier and tracking number.
class ResKuaiDi : public ResponseModel<ResKuaiDi> {
public:
    const std::optional<std::string>& company() const { return m_company; }
    void setCompany(std::optional<std::string> company) { m_company = std::move(company); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> number) { m_number = std::move(number); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    // Both texts are optional and start as none, so a caller has to check them before use.
    std::optional<std::string> m_company;
    std::optional<std::string> m_number;
};
