#include "service/models/ResRaceBuyAnalysis.h"

#include "service/models/ModelDescription.h"

#include <string>

void ResRaceBuyAnalysis::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readFlag(dictionary, "can_view", m_canView);
    // A balance in text or of another kind is not one the client trusts: the session keeps its own.
    if (const auto* coin = find(dictionary, "coin"); coin && coin->isNumber()) {
        if (auto value = integerValue(*coin))
            m_coin = clampTo<int64_t>(*value);
    }
}

void ResRaceBuyAnalysis::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("canView", m_canView);
    // Written as text, so that a balance of 0 shows as sent.
    description.add("coin", m_coin ? std::optional<std::string>(std::to_string(*m_coin)) : std::nullopt);
}
