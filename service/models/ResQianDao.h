#pragma once

#include "service/models/BaseResponse.h"

#include <optional>

// The answer of the daily check-in: "qiandao" (1 when the check-in was made now; other values say
// why not) and, for a check-in made now, the new coin balance "coin". Each is none when the answer
// lacks it or does not hold a whole number there.
class ResQianDao : public ResponseModel<ResQianDao> {
public:
    const std::optional<int64_t>& qiandao() const { return m_qiandao; }
    void setQiandao(std::optional<int64_t> value) { m_qiandao = value; }
    const std::optional<int64_t>& coin() const { return m_coin; }
    void setCoin(std::optional<int64_t> value) { m_coin = value; }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<int64_t> m_qiandao;
    std::optional<int64_t> m_coin;
};
