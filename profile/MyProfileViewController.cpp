#include "profile/MyProfileViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/NavigationBarButton.h"

namespace {

constexpr double NameFontSize = 15;
constexpr double SideInset = 20;
constexpr kit::Rect SettingsButtonFrame { 0, 0, 44, 30 };

}

void MyProfileViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());

    auto settings = std::make_shared<NavigationBarButton>(SettingsButtonFrame);
    settings->setTitle(kit::localizedString("settings"), kit::ControlStateNormal);
    settings->setPostion(1);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(settings));

    m_nameLabel = std::make_shared<kit::Label>();
    m_nameLabel->setFont(FontAdditional::defaultFontWithSize(NameFontSize));
    m_nameLabel->setTextColor(ColorAdditional::textGrayColor());
    m_nameLabel->setTextAlignment(kit::TextAlignment::Center);
    m_nameLabel->setNumberOfLines(0);
    view()->addSubview(m_nameLabel);
    showSession();

    observeNotification(NotificationPhotoDidUpdated, [this](const kit::Notification&) { showSession(); });
    observeNotification(kNotificationLogout, [this](const kit::Notification&) { showSession(); });
}

void MyProfileViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    m_nameLabel->setFrame({ SideInset, 0, bounds.width() - 2 * SideInset, bounds.height() });
}

void MyProfileViewController::showSession()
{
    auto& session = NetworkManager::manager().session();
    if (session && session->userName())
        m_nameLabel->setText(*session->userName());
    else
        m_nameLabel->setText(kit::localizedString("myprofile_logged_out_standin"));
}
