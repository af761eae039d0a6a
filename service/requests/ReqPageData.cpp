/*
 * Builds the paging parameters that the list requests extend, with 0 meaning unset in both fields.
 */
#include "service/requests/ReqPageData.h"

namespace {
// Replaces a count of 0, so per_page is never sent as 0.
constexpr uint64_t DefaultPerPageCount = 30;
}

ParamDictionary ReqPageData::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_perPageCount ? m_perPageCount : DefaultPerPageCount, "per_page");
    if (m_pageNumber)
        parameters.setObject(m_pageNumber, "page");
    return parameters;
}
