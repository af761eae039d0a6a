#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>

namespace kit {
class Label;
}

// The "me" tab. For now a stand-in that shows who is logged in and carries the settings button the
// root screen shows in its navigation bar. Made once by the root screen and kept; follows the
// session through "NotificationPhotoDidUpdated" and "kNotificationLogout".
class MyProfileViewController : public BaseHudViewController {
public:
    MyProfileViewController() = default;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void showSession();

    std::shared_ptr<kit::Label> m_nameLabel;
};
