#pragma once

#include "kit/ui/TextField.h"
#include "ui/BaseTableViewController.h"

#include <memory>

class NavigationBarButton;
class TextInputCell;

// The change of a registered user's password: the current password and the new one twice. The
// "done" button is enabled exactly while all three fields hold text; the new entries must match and
// differ from the current one before ReqChangePassword is sent. Success shows a notice and goes
// back once it has hidden; the session is not touched.
//
// Lifetime: the handlers hold the screen weakly (a screen that is left hears nothing); the three
// fields are emptied when the screen is left. One request at a time: "done" starts nothing while one runs.
// Main thread.
class ChangePasswordViewController : public BaseTableViewController, public kit::TextFieldDelegate {
public:
    static constexpr const char* CellIdentifier = "ChangePasswordTableViewCellReuseIdentifier";
    static constexpr double RowHeight = 44;

    ChangePasswordViewController();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    // Pops the screen, animated.
    void navigationBackAction(kit::Control* sender) override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    bool textFieldShouldReturn(kit::TextField&) override;
    // Any field's text changed: "done" follows.
    void textFieldTextDidChangeNotification();
    void doneButtonClick(kit::Control*);
    // Shows the first failed check; true when one failed.
    bool checkError();

    TextInputCell* originalPasswordCell() const { return m_originalPasswordCell.lock().get(); }
    TextInputCell* passwordCell1() const { return m_passwordCell1.lock().get(); }
    TextInputCell* passwordCell2() const { return m_passwordCell2.lock().get(); }

private:
    friend class ChangePasswordViewControllerTestApi;

    NavigationBarButton& doneButton() const { return *m_doneButton; }
    bool allFilled() const;

    std::shared_ptr<NavigationBarButton> m_doneButton;
    std::weak_ptr<TextInputCell> m_originalPasswordCell;
    std::weak_ptr<TextInputCell> m_passwordCell1;
    std::weak_ptr<TextInputCell> m_passwordCell2;
    bool m_sending = false;
};
