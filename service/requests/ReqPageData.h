#pragma once

#include "service/BaseGetRequestion.h"

#include <cstdint>

// The base of paged list operations: "per_page" (30 unless set) and "page" (left out while 0).
class ReqPageData : public BaseGetRequestion {
public:
    ParamDictionary parameters() const override;

    uint64_t perPageCount() const { return m_perPageCount; }
    void setPerPageCount(uint64_t count) { m_perPageCount = count; }
    uint64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(uint64_t page) { m_pageNumber = page; }

private:
    uint64_t m_perPageCount = 0;
    uint64_t m_pageNumber = 0;
};
