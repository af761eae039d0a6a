#pragma once

#include "service/BaseGetRequestion.h"

// Exchanges coins for a product of the coin mall page. The result is the answer dictionary.
class ReqExchangeProduct : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "app/exchange_product"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& productId() const { return m_productId; }
    void setProductId(std::optional<std::string> productId) { m_productId = std::move(productId); }

private:
    std::optional<std::string> m_productId;
};
