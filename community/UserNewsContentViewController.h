#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>
#include <string>

namespace kit {
class Button;
class Control;
}
class UserNewsViewController;

// One user's posts on a page of their own; on the signed-in user's own page (decided when the view
// loads) a floating button at the lower right opens the post editor past the login and bound-mobile
// gates. The opener sets the user and the title before the push. Main thread.
class UserNewsContentViewController : public BaseHudViewController {
public:
    UserNewsContentViewController() = default;

    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }
    const std::shared_ptr<UserNewsViewController>& userNewsViewController() const { return m_userNewsViewController; }
    // Only on one's own page.
    const std::shared_ptr<kit::Button>& addNewsButton() const { return m_addNewsButton; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void addNewsButtonClick(kit::Control*);

private:
    std::string m_userId;
    std::shared_ptr<UserNewsViewController> m_userNewsViewController;
    std::shared_ptr<kit::Button> m_addNewsButton;
};
