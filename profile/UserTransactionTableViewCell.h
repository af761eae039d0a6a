#pragma once

#include "kit/ui/TableViewCell.h"

#include <memory>

namespace kit {
class Label;
}
class ResTransaction;

// A row of the coin transaction history: at the left what the transaction was, its detail (the
// match, the product or parcel, or the date, on as many lines as it needs) and its time; at the
// right, each level with its left-hand line, the status, the signed amount and the balance. The
// free height is shared out in four equal gaps around the left column. Main thread.
class UserTransactionTableViewCell : public kit::TableViewCell {
public:
    explicit UserTransactionTableViewCell(kit::TableViewCellStyle = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::Label& orderNumberLabel() const { return *m_orderNumberLabel; }
    kit::Label& timeLabel() const { return *m_timeLabel; }
    kit::Label& balanceLabel() const { return *m_balanceLabel; }
    kit::Label& statusLabel() const { return *m_statusLabel; }
    kit::Label& amountLabel() const { return *m_amountLabel; }

    // Writes every text of the row from the transaction, keeping nothing of the one it showed.
    void setTransaction(const ResTransaction&);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::Label> m_orderNumberLabel;
    std::shared_ptr<kit::Label> m_timeLabel;
    std::shared_ptr<kit::Label> m_balanceLabel;
    std::shared_ptr<kit::Label> m_statusLabel;
    std::shared_ptr<kit::Label> m_amountLabel;
};
