#pragma once

#include "kit/base/NotificationCenter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "ui/BaseHudViewController.h"

#include <functional>
#include <memory>
#include <vector>

class LoginView;
class TextInputCell;

// The one login screen of the app. Every action that needs an account and finds nobody logged in
// asks it to present itself (presentAnimated) and is dropped; screens catch up through the session
// notifications. It logs in with ReqLogin, whose session is current before the success handler
// runs, so the screen only closes itself on success. Registration and the password reset are
// pushed on its own navigation stack.
//
// Lifetime: made once by sharedInstance() and kept for the whole run; each presentation wraps it
// in a fresh navigation controller. Its view and rows are made on the first presentation and kept,
// so closing it (navigationBackAction) empties both fields. A login runs from the tap through the
// 0.25 s delay to the answer; taps meanwhile start nothing. Main thread.
class LoginViewController : public BaseHudViewController,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public kit::TextFieldDelegate {
public:
    static constexpr const char* CellIdentifier = "LoginTableViewCellReuseIdentifier";
    static constexpr double RowHeight = 44;
    // The pause between the tap (the keyboard going down) and the request.
    static constexpr double SubmitDelay = 0.25;

    static const std::shared_ptr<LoginViewController>& sharedInstance();

    // Presents the screen in a new navigation controller (bar hidden) from the root screen's
    // navigation controller, always animated; the arguments are not used. Nothing happens before
    // the root screen has been set, or while the screen is presented already.
    void presentAnimated(bool animated, std::function<void()> completion);
    // The root screen, whose navigation controller presents this screen; not kept alive.
    void setMasterViewController(std::weak_ptr<kit::ViewController>);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Empties both fields and dismisses the screen with everything pushed on it.
    void navigationBackAction(kit::Control* sender) override;

    long numberOfRowsInSection(kit::TableView&, long section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void textFieldDidBeginEditing(kit::TextField&) override;
    bool textFieldShouldReturn(kit::TextField&) override;

    void loginButtonClick(kit::Control*);
    void registerButtonClick(kit::Control*);
    void forgetPasswordButtonClick(kit::Control*);
    void closeButtonClick(kit::Control*);

    TextInputCell* accountCell() const { return m_accountCell.lock().get(); }
    TextInputCell* passwordCell() const { return m_passwordCell.lock().get(); }

private:
    friend class LoginViewControllerTestApi;

    LoginView& loginView() const;
    // True from an accepted tap until the login's answer.
    bool isLoggingIn() const { return m_loggingIn; }
    void doLogin();
    void finishLogin();
    // The edited row's icon dark while `editing`, the others light.
    void setCellImages(bool editing);

    std::weak_ptr<kit::ViewController> m_masterViewController;
    std::weak_ptr<TextInputCell> m_accountCell;
    std::weak_ptr<TextInputCell> m_passwordCell;
    bool m_loggingIn = false;
};
