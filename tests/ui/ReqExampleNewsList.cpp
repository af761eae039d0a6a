/*
 * Passes a failed base result straight back; otherwise builds a ResNewsList from the answer object
 * and hands it over in a std::any.
 */
#include "tests/ui/ReqExampleNewsList.h"

#include "service/models/ResNewsList.h"

kit::Result<std::any> ReqExampleNewsList::responseObjectForResponse(const kit::HttpResponse& response, const kit::Bytes& data)
{
    auto result = ReqPageData::responseObjectForResponse(response, data);
    if (!result)
        return result;
    return std::any(ResNewsList::initWithDictionary(answerObject(*result)));
}
