#pragma once

#include "service/BaseGetRequestion.h"
#include "service/PendingRenewal.h"

#include <functional>

// Exchanges coins for a product of the coin mall page. The result is the answer dictionary. An
// exchange the server took renews the session (so the new balance shows everywhere), asked for on
// the main thread before the handlers run, whether or not the browser that sent it is still there.
// The browser, which tells the user how that renewal went, asks for its end with
// whenSessionRenewed().
class ReqExchangeProduct : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "app/exchange_product"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& productId() const { return m_productId; }
    void setProductId(std::optional<std::string> productId) { m_productId = std::move(productId); }

    // Main thread, from the success handler on: `done` runs once the renewal after the exchange has
    // ended, with whether it renewed the session (see PendingRenewal).
    void whenSessionRenewed(std::function<void(bool renewed)> done) { m_renewal.whenEnded(std::move(done)); }

protected:
    void didSucceed() override { m_renewal.start(); }

private:
    std::optional<std::string> m_productId;
    PendingRenewal m_renewal;
};
