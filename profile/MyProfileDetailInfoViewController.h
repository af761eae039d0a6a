#pragma once

#include "ui/BaseTableViewController.h"

// The account details, opened from the "me" tab's account row for a registered session: the user
// name, the mobile number and the e-mail address (each missing one a row with a "band" button that
// opens its binding form), the change of password (the guest binding form for a guest), the coin
// transactions, and the sign-out, which asks no question and goes back to the "me" tab. It reads
// the session each time a row is drawn and redraws whenever a session is set or ends. Made with
// the grouped style, titled and pushed by the "me" tab. Main thread.
class MyProfileDetailInfoViewController : public BaseTableViewController {
public:
    static constexpr const char* CellIdentifier = "ProfileDetailTableViewCellReuseIdentifier";
    static constexpr const char* BandCellIdentifier = "ProfileDetailTableViewCellReuseIdentifier1";
    static constexpr const char* TextCenterCellIdentifier = "ProfileDetailTextCenterTableViewCellReuseIdentifier";

    explicit MyProfileDetailInfoViewController(kit::TableViewStyle = kit::TableViewStyle::Grouped);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateUserInfo();
    void bandButtonClick(kit::Control*);
    void bandMobileClick(kit::Control*);
    void bandEmailClick(kit::Control*);
    void signOutButtonClick(kit::Control*);

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
};
