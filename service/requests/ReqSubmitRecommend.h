#pragma once

#include "service/BasePostRequestion.h"
#include "service/models/ResSubmitRecommend.h"
#include "service/requests/ModelRequestion.h"

// Posts a tip on a match: the market ("type": "rangfen", "half_rangfen", "daxiao", "half_daxiao",
// "corner", "half_corner", "win_lose"), the side ("yazhu": "gt", "eq", "lt"), its line and odds,
// the stake and, for a tip with a price, the price in coins. The result is a ResSubmitRecommend:
// when the odds changed meanwhile it carries the new odds record ("race_start") and nothing was
// posted. A tip that was posted renews the session (its balance) and has the tips lists reload
// ("NotificationRefreshRaceRecommendList"), on the main thread before the handlers run, whether or
// not the form that sent it is still there.
class ReqSubmitRecommend : public ModelRequestion<BasePostRequestion, ResSubmitRecommend> {
public:
    std::optional<std::string> method() const override { return "jingcai/post"; }
    // "shoufei" is always sent (1 with a price, 0 free); "shoufei_coin" only with a price.
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }
    // The market key.
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> type) { m_type = std::move(type); }
    // The side.
    const std::optional<std::string>& yazhu() const { return m_yazhu; }
    void setYazhu(std::optional<std::string> yazhu) { m_yazhu = std::move(yazhu); }
    // The line, as the service gave it.
    const std::optional<std::string>& pankouData() const { return m_pankouData; }
    void setPankouData(std::optional<std::string> line) { m_pankouData = std::move(line); }
    // The odds of the side.
    const std::optional<std::string>& spData() const { return m_spData; }
    void setSpData(std::optional<std::string> odds) { m_spData = std::move(odds); }
    // The stake in coins.
    const std::optional<std::string>& yazhuCoin() const { return m_yazhuCoin; }
    void setYazhuCoin(std::optional<std::string> coins) { m_yazhuCoin = std::move(coins); }
    bool isChargeFree() const { return m_isChargeFree; }
    void setIsChargeFree(bool free) { m_isChargeFree = free; }
    // The price in coins; sent only when the tip is not free.
    const std::optional<std::string>& chargeCoin() const { return m_chargeCoin; }
    void setChargeCoin(std::optional<std::string> coins) { m_chargeCoin = std::move(coins); }
    const std::optional<std::string>& reason() const { return m_reason; }
    void setReason(std::optional<std::string> reason) { m_reason = std::move(reason); }

protected:
    void didSucceedWithModel(const std::shared_ptr<ResSubmitRecommend>&) override;

private:
    std::optional<std::string> m_raceId;
    std::optional<std::string> m_type;
    std::optional<std::string> m_yazhu;
    std::optional<std::string> m_pankouData;
    std::optional<std::string> m_spData;
    std::optional<std::string> m_yazhuCoin;
    bool m_isChargeFree = false;
    std::optional<std::string> m_chargeCoin;
    std::optional<std::string> m_reason;
};
