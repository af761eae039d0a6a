/*
 * Reads the check-in answer into two optional numbers and writes them out again, the base response
 * first in both directions.
 */
#include "service/models/ResQianDao.h"

#include "service/models/ModelDescription.h"

namespace {

std::optional<int64_t> wholeNumber(const kit::JsonValue& dictionary, std::string_view key)
{
    const auto* found = BaseResponse::find(dictionary, key);
    if (!found)
        return std::nullopt;
    // The inner type of integerValue()'s result is cast to int64_t; an empty result stays none.
    auto number = BaseResponse::integerValue(*found);
    return number ? std::optional<int64_t>(static_cast<int64_t>(*number)) : std::nullopt;
}

}

void ResQianDao::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    m_qiandao = wholeNumber(dictionary, "qiandao");
    m_coin = wholeNumber(dictionary, "coin");
}

void ResQianDao::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    // Tests presence, not value, so a 0 is still written.
    if (m_qiandao)
        description.add("qiandao", *m_qiandao);
    if (m_coin)
        description.add("coin", *m_coin);
}
