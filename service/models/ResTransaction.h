/*
 * Keeps one transaction as optional texts, an optional time and shared pointers to the records it
 * concerns. readDictionary fills the members and the setters can replace them singly. Nothing ties
 * the fields together, so a changed amount does not alter the balance, and more than one related
 * record can be set.
 */
#pragma once

#include "service/models/BaseResponse.h"
#include "service/models/ResExProduct.h"
#include "service/models/ResKuaiDi.h"
#include "service/models/ResRace.h"

// One coin transaction: its kind ("tran_type"), amount, state, the balance shown with it, its time,
// and the match, coin-mall item or parcel it concerns.
class ResTransaction : public ResponseModel<ResTransaction> {
public:
    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    // Amount and balance stay text, so a caller has to parse them before doing arithmetic or
    // comparing sizes.
    const std::optional<std::string>& amount() const { return m_amount; }
    void setAmount(std::optional<std::string> amount) { m_amount = std::move(amount); }
    // "COMPLETED", "IN_PROGRESS", "PRODUCT_SENT" or pending.
    const std::optional<std::string>& status() const { return m_status; }
    void setStatus(std::optional<std::string> status) { m_status = std::move(status); }
    const std::optional<std::string>& tranType() const { return m_tranType; }
    void setTranType(std::optional<std::string> tranType) { m_tranType = std::move(tranType); }
    const std::optional<std::string>& balance() const { return m_balance; }
    void setBalance(std::optional<std::string> balance) { m_balance = std::move(balance); }
    // None when no time has been set, so check before using it.
    const std::optional<kit::Date>& addTime() const { return m_addTime; }
    void setAddTime(std::optional<kit::Date> addTime) { m_addTime = std::move(addTime); }
    // The related records are null until they are read or set, so test the pointer before
    // following it. A copy of the pointer shares the same record, and changes made through it are
    // seen by the other holders.
    const std::shared_ptr<ResRace>& race() const { return m_race; }
    void setRace(std::shared_ptr<ResRace> race) { m_race = std::move(race); }
    const std::shared_ptr<ResExProduct>& exProduct() const { return m_exProduct; }
    void setExProduct(std::shared_ptr<ResExProduct> exProduct) { m_exProduct = std::move(exProduct); }
    const std::shared_ptr<ResKuaiDi>& kuaiDi() const { return m_kuaiDi; }
    void setKuaiDi(std::shared_ptr<ResKuaiDi> kuaiDi) { m_kuaiDi = std::move(kuaiDi); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_id;
    std::optional<std::string> m_amount;
    std::optional<std::string> m_status;
    std::optional<std::string> m_tranType;
    std::optional<std::string> m_balance;
    std::optional<kit::Date> m_addTime;
    // Shared ownership lets a screen keep the match, item or parcel after the transaction itself
    // is gone.
    std::shared_ptr<ResRace> m_race;
    std::shared_ptr<ResExProduct> m_exProduct;
    std::shared_ptr<ResKuaiDi> m_kuaiDi;
};
