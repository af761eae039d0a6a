/*
 * Reads one coin transaction: plain texts, a time, and three nested records with models of their
 * own. describe lists the same nine fields under their member names.
 */
#include "service/models/ResTransaction.h"

#include "service/models/ModelDescription.h"

void ResTransaction::readDictionary(const kit::JsonValue& dictionary)
{
    BaseResponse::readDictionary(dictionary);
    readText(dictionary, "id", m_id);
    readText(dictionary, "amount", m_amount);
    readText(dictionary, "status", m_status);
    readText(dictionary, "tran_type", m_tranType);
    readText(dictionary, "balance", m_balance);
    // This time is read with the eight-hour shift, unlike the session's expiry, which is taken
    // from its seconds unshifted.
    readTime(dictionary, "add_time", m_addTime, TimeShift::EightHoursBack);
    readModel(dictionary, "race", m_race);
    // The JSON names differ from the members here: "product" fills m_exProduct and "kuaidi" fills
    // m_kuaiDi.
    readModel(dictionary, "product", m_exProduct);
    readModel(dictionary, "kuaidi", m_kuaiDi);
}

void ResTransaction::describe(ModelDescription& description) const
{
    BaseResponse::describe(description);
    description.add("id", m_id);
    description.add("amount", m_amount);
    description.add("status", m_status);
    description.add("tranType", m_tranType);
    description.add("balance", m_balance);
    description.add("addTime", m_addTime);
    description.add("race", m_race);
    description.add("exProduct", m_exProduct);
    description.add("kuaiDi", m_kuaiDi);
}
