#pragma once

#include "service/models/ResPageData.h"
#include "service/models/ResTransaction.h"

// A page of the user's coin transactions.
class ResUserTransactionList : public ResponseModel<ResUserTransactionList, ResPageData> {
public:
    const ModelList<ResTransaction>& transactions() const { return m_transactions; }
    ModelList<ResTransaction>& transactions() { return m_transactions; }
    void setTransactions(ModelList<ResTransaction> transactions) { m_transactions = std::move(transactions); }

protected:
    void readDictionary(const kit::Json&) override;
    void describe(ModelDescription&) const override;

    ModelList<ResTransaction> m_transactions;
};
