/*
 * Ties the paged list template to transactions: the class passes itself and its element type to
 * ResPagedList, names the list through two constants, and gives typed access to the base's m_list.
 */
#pragma once

#include "service/models/ResPagedList.h"
#include "service/models/ResTransaction.h"

// A page of the user's coin transactions.
class ResUserTransactionList : public ResPagedList<ResUserTransactionList, ResTransaction> {
public:
    static constexpr const char* listKey = "transactions";
    static constexpr const char* listName = "transactions";

    const ModelList<ResTransaction>& transactions() const { return m_list; }
    ModelList<ResTransaction>& transactions() { return m_list; }
    // Takes the list by value and moves it in, so a caller that passes a temporary pays for no
    // copy.
    void setTransactions(ModelList<ResTransaction> transactions) { m_list = std::move(transactions); }
};
