#pragma once

#include "service/models/BaseResponse.h"

// The base of every paged answer: the size of the whole list on the server and the page this answer
// holds. A paged list derives from it and reads its list with readList().
class ResPageData : public ResponseModel<ResPageData> {
public:
    unsigned long totalCount() const { return m_totalCount; }
    void setTotalCount(unsigned long count) { m_totalCount = count; }
    unsigned long pageNumber() const { return m_pageNumber; }
    void setPageNumber(unsigned long page) { m_pageNumber = page; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

private:
    unsigned long m_totalCount = 0;
    unsigned long m_pageNumber = 0;
};
