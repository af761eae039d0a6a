/*
 * Supplies the key and name of the list and gives it typed accessors; the list itself is the
 * inherited m_list, which the non-const countries() lets callers change in place.
 */
#pragma once

#include "service/models/ResCountry.h"
#include "service/models/ResPagedList.h"

// A page of countries of the data centre.
class ResCountryData : public ResPagedList<ResCountryData, ResCountry> {
public:
    static constexpr const char* listKey = "countries";
    static constexpr const char* listName = "countries";

    const ModelList<ResCountry>& countries() const { return m_list; }
    ModelList<ResCountry>& countries() { return m_list; }
    void setCountries(ModelList<ResCountry> countries) { m_list = std::move(countries); }
};
