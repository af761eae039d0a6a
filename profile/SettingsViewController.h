#pragma once

#include "ui/BaseTableViewController.h"
#include "ui/SettingSwitchTableViewCell.h"

// The settings screen. For now a stand-in with what the match lists and the notice queue read: the
// match order (by time or by league) and the goal-alert switches (sound, vibration, banner,
// favourites only) and the half-time odds switch, written straight into KXConfigManager. Made
// with the grouped style by whoever opens it, titled and pushed.
class SettingsViewController : public BaseTableViewController, public SettingSwitchTableViewCelllDelegate {
public:
    static constexpr long OrderSection = 0;
    static constexpr long AlertSection = 1;

    explicit SettingsViewController(kit::TableViewStyle = kit::TableViewStyle::Grouped);

    void viewDidLoad() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell&) override;
};
