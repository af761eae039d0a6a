#include "profile/MyMessgeViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TextFontSize = 15;
constexpr double SideInset = 20;

}

void MyMessgeViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    setTitle(kit::localizedString("my_message"));
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_textLabel = std::make_shared<kit::Label>();
    m_textLabel->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
    m_textLabel->setTextColor(ColorAdditional::textGrayColor());
    m_textLabel->setTextAlignment(kit::TextAlignment::Center);
    m_textLabel->setNumberOfLines(0);
    m_textLabel->setText(kit::localizedString("messages_standin"));
    view()->addSubview(m_textLabel);
}

void MyMessgeViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    m_textLabel->setFrame({ SideInset, 0, bounds.width() - 2 * SideInset, bounds.height() });
}
