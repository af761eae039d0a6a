#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResRace.h"
#include "service/models/ResUser.h"

// A tip ("jingcai"): one user's pick on one market of one match, with its odds, stake, price and,
// once settled, its result. `type` holds the localized text of the market key the service sent.
class ResRecommendDetail : public ResponseModel<ResRecommendDetail> {
public:
    // The pick as shown to users, such as "主 -0.5 (1.95)": side, line and odds for the handicap,
    // over/under and corner markets, side and odds for win-draw-lose; none for another market.
    std::optional<std::string> getYazhuContent() const;

    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    // The side: 1 "gt" (host, over, host win), 2 "eq" (tie), 3 "lt" (guest, under, guest win), else
    // 0.
    long yazhu() const { return m_yazhu; }
    void setYazhu(long yazhu) { m_yazhu = yazhu; }
    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }
    // The price in coins; a value that reads as 0 is free.
    const std::optional<std::string>& chargeCoin() const { return m_chargeCoin; }
    void setChargeCoin(std::optional<std::string> chargeCoin) { m_chargeCoin = std::move(chargeCoin); }
    // The line, seen from the host.
    const std::optional<std::string>& pankouData() const { return m_pankouData; }
    void setPankouData(std::optional<std::string> pankouData) { m_pankouData = std::move(pankouData); }
    const std::optional<std::string>& spData() const { return m_spData; }
    void setSpData(std::optional<std::string> spData) { m_spData = std::move(spData); }
    const std::optional<std::string>& sp() const { return m_sp; }
    void setSp(std::optional<std::string> sp) { m_sp = std::move(sp); }
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> type) { m_type = std::move(type); }
    bool canView() const { return m_canView; }
    void setCanView(bool canView) { m_canView = canView; }
    const std::optional<std::string>& yazhuCoin() const { return m_yazhuCoin; }
    void setYazhuCoin(std::optional<std::string> yazhuCoin) { m_yazhuCoin = std::move(yazhuCoin); }
    const std::optional<std::string>& resultCoin() const { return m_resultCoin; }
    void setResultCoin(std::optional<std::string> resultCoin) { m_resultCoin = std::move(resultCoin); }
    const std::optional<std::string>& reason() const { return m_reason; }
    void setReason(std::optional<std::string> reason) { m_reason = std::move(reason); }
    // -100 not settled, -50 void, -10 lost, -5 half lost, 0 push, 5 half won, 10 won.
    long result() const { return m_result; }
    void setResult(long result) { m_result = result; }
    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }
    const std::shared_ptr<ResUser>& owner() const { return m_owner; }
    void setOwner(std::shared_ptr<ResUser> owner) { m_owner = std::move(owner); }
    const std::shared_ptr<ResRace>& race() const { return m_race; }
    void setRace(std::shared_ptr<ResRace> race) { m_race = std::move(race); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_id;
    long m_yazhu = 0;
    std::optional<std::string> m_raceId;
    std::optional<std::string> m_chargeCoin;
    std::optional<std::string> m_pankouData;
    std::optional<std::string> m_spData;
    std::optional<std::string> m_sp;
    std::optional<std::string> m_type;
    bool m_canView = false;
    std::optional<std::string> m_yazhuCoin;
    std::optional<std::string> m_resultCoin;
    std::optional<std::string> m_reason;
    long m_result = 0;
    std::optional<kit::Date> m_addTime;
    std::shared_ptr<ResUser> m_owner;
    std::shared_ptr<ResRace> m_race;
};
