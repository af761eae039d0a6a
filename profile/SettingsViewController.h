#pragma once

#include "kit/services/SharingKit.h"
#include "service/KXConfigManager.h"
#include "service/RequestOutcome.h"
#include "ui/BaseTableViewController.h"
#include "ui/SettingSwitchTableViewCell.h"

#include <memory>

// The settings screen, a grouped list whose every choice takes effect at once:
// - the match order (by time or by league; a change is stored and tells the match lists);
// - the goal alerts: sound, vibration, banner, and only for favourite matches (this one per user);
// - pushes only for favourite matches, stored in the session and sent to the server, and put back
//   (store, session and switch) when the server refuses it;
// - the half-time odds lines;
// - the about page, the store's review page (opened through the system), the service's agreement
//   and privacy page (in the in-app browser), feedback (signed in only) and sharing the app.
// The two favourites-only switches and feedback need a session: without one the login screen
// comes and the switch goes back. The list shows the stores' values whenever it is built, and is
// built again when a user logs in or out. Page views and the rows' events go to the analytics
// reporter. Made with the grouped style by whoever opens it, titled and pushed. Main thread.
class SettingsViewController : public BaseTableViewController, public SettingSwitchTableViewCelllDelegate, public kit::ShareSheetDelegate {
public:
    enum Section : long {
        OrderSection = 0,
        AlertSection = 1,
        PushSection = 2,
        DisplaySection = 3,
        OtherSection = 4,
    };

    explicit SettingsViewController(kit::TableViewStyle = kit::TableViewStyle::Grouped);
    ~SettingsViewController() override;

    RaceSortOrder sortBy() const { return m_sortBy; }
    void setSortBy(RaceSortOrder order) { m_sortBy = order; }

    void viewDidLoad() override;

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void settingSwitchTableViewCellSwitchButtonClicked(SettingSwitchTableViewCell&) override;

    bool shouldShareDirectly(const std::string& target) override;
    void willShareTo(const std::string& target, kit::ShareContent&) override;

private:
    // The checkmark of a chosen order row, or none.
    void cell(kit::TableViewCell&, bool didSelected);
    void didUserLogin();
    void chooseOrder(RaceSortOrder);
    void applyPushOnlyForFaved(bool on, const kit::IndexPath&);
    std::shared_ptr<kit::HttpOperation> sendPushOnlyForFaved(bool on, const kit::IndexPath&);
    void openOtherRow(long row);
    void shareApp();

    RaceSortOrder m_sortBy = RaceSortOrder::ByTime;
};
