/*
 * Fetches the coin transactions as a ResUserTransactionList; only the method and the model differ
 * from other ReqPageData lists.
 */
#pragma once

#include "service/models/ResUserTransactionList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// The user's coin transactions.
class ReqUserTransactions : public ModelRequestion<ReqPageData, ResUserTransactionList> {
public:
    std::optional<std::string> method() const override { return "user/transaction"; }
};
