#pragma once

#include "service/models/ResCountry.h"
#include "service/models/ResPageData.h"

// A page of countries of the data centre.
class ResCountryData : public ResponseModel<ResCountryData, ResPageData> {
public:
    const ModelList<ResCountry>& countries() const { return m_countries; }
    ModelList<ResCountry>& countries() { return m_countries; }
    void setCountries(ModelList<ResCountry> countries) { m_countries = std::move(countries); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResCountry> m_countries;
};
