#pragma once

#include "community/TLImagePickerController.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/TableView.h"
#include "ui/BaseRefreshViewController.h"
#include "ui/openers/ProfileOpener.h"

#include <memory>

namespace kit {
class GestureRecognizer;
}
class MyProfileView;
class NavigationBarButton;

// The "me" tab: the signed-in user's own page. Its head (MyProfileView) shows the photo, the name
// (the localized "guest" for a guest, "not_login" without a session), the coin balance, the daily
// check-in button (or the login button without a session) and the three return rates; the menu
// below leads to the account details, the favourite matches, the circle, one's posts and tips and
// the coin mall, and, for a guest, offers to bind the account. A tap on the photo changes it
// (library or camera, square crop, upload); the bar button opens the messages; a pull renews the
// session. The head follows the session: drawn at once the first time, then half a second after
// each appearance and each session notice. Made once by the root screen and kept, or pushed where
// another screen opens the signed-in user. Main thread.
class MyProfileViewController : public BaseRefreshViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::ActionSheetDelegate,
                                public TLImagePickerControllerDelegate,
                                public MyProfileScreen {
public:
    static constexpr const char* CellIdentifier = "MyProfileTableViewCellReuseIdentifier";
    static constexpr const char* GuestCellIdentifier = "MyProfileGuestBandTipsTableViewCellReuseIdentifier";
    static constexpr double HeadUpdateDelay = 0.5;

    MyProfileViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    RefreshViewInterface* refreshDataView() override;
    bool hasData() override { return true; }
    bool canRefresh() override;
    bool canLoading() override { return false; }
    std::shared_ptr<kit::HttpOperation> dataSourceRefreshWithCompletion(LoadCompletion) override;

    void updateUserInfo();
    void qianDaoButtonClick(kit::Control*);
    void loginButtonClick(kit::Control*);
    void bandButtonClick(kit::Control*);
    void notificationAction(kit::Control*);
    void photoActionSheet(kit::GestureRecognizer*);
    void pickPhotoFromSource(kit::ImagePickerSourceType);

    long numberOfSectionsInTableView(kit::TableView&) override;
    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, long section) override;
    double heightForFooterInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, long section) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void clickedButtonAtIndex(kit::ActionSheet&, long buttonIndex) override;
    void didFinishPickingImageWithInfo(TLImagePickerController&, const kit::ImagePickerInfo&) override;
    void imagePickerControllerDidCancel(TLImagePickerController&) override { }

private:
    MyProfileView& profileView();
    void showHead();
    void sendQianDao();
    void uploadPhoto(const std::shared_ptr<const kit::Image>&);
    void openMallPage();

    bool m_isNeedDelay = false;
    std::weak_ptr<kit::ActionSheet> m_actionSheet;
    std::shared_ptr<NavigationBarButton> m_rightButton;
};
