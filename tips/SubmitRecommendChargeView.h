#pragma once

#include "kit/base/Observations.h"
#include "tips/HeaderFooterBaseView.h"

#include <memory>

namespace kit {
class TableView;
}
class InputPriceTableViewCell;
class SettingSwitchTableViewCelllDelegate;

// Posted by the charge section as its price changes; the sender is the section and the user info
// a bool: whether the price is at least ten coins.
inline constexpr const char* NotificationIsChargeFinish = "NotificationIsChargeFinish";

// The tip form's charge section, captioned "race_recommend_charge_title": a switch row ("charge")
// and, for a tip with a price, the price row below it (44 points free, 88 with a price). The
// switch only shows the state: the form asks the service and then calls setIsFree and lays the
// page out again. The price row is kept once made. Main thread.
class SubmitRecommendChargeView : public HeaderFooterBaseView {
public:
    static constexpr const char* SwitchCellIdentifier = "SubmitRecommendChargeViewCellReuseIdentifier1";
    static constexpr const char* PriceCellIdentifier = "SubmitRecommendChargeViewCellReuseIdentifier2";

    explicit SubmitRecommendChargeView(const kit::Rect& frame = {});
    ~SubmitRecommendChargeView() override;

    kit::TableView& tableView() const { return *m_tableView; }
    kit::View& lineView() const { return *m_lineView; }
    // The price row; null until the table first shows it.
    const std::shared_ptr<InputPriceTableViewCell>& inputCell() const { return m_inputCell; }
    std::shared_ptr<SettingSwitchTableViewCelllDelegate> switchCellDelegate() const { return m_switchCellDelegate.lock(); }
    void setSwitchCellDelegate(std::weak_ptr<SettingSwitchTableViewCelllDelegate> delegate);

    bool isFree() const { return m_isFree; }
    // Stores the state and reloads the rows; the page must lay out again for the new height.
    void setIsFree(bool);
    // The price as typed; empty for a free tip.
    std::string priceText() const;

    void doLayout() override;
    double getContentViewHeight() const override;

private:
    class TableSource;
    friend class TableSource;

    void textFieldChanged(const kit::Notification&);

    std::shared_ptr<kit::TableView> m_tableView;
    std::shared_ptr<TableSource> m_tableSource;
    std::shared_ptr<kit::View> m_lineView;
    std::shared_ptr<InputPriceTableViewCell> m_inputCell;
    std::weak_ptr<SettingSwitchTableViewCelllDelegate> m_switchCellDelegate;
    bool m_isFree = true;
    kit::Observations m_observations;
};
