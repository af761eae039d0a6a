#include "detail/RaceDetailViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double InfoFontSize = 15;
constexpr double SideInset = 20;

}

void RaceDetailViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_infoLabel = std::make_shared<kit::Label>();
    m_infoLabel->setFont(FontAdditional::defaultFontWithSize(InfoFontSize));
    m_infoLabel->setTextColor(ColorAdditional::textGrayColor());
    m_infoLabel->setTextAlignment(kit::TextAlignment::Center);
    m_infoLabel->setNumberOfLines(0);
    m_infoLabel->setText(kit::format(kit::localizedString("race_detail_standin"), { m_raceId }));
    view()->addSubview(m_infoLabel);
}

void RaceDetailViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    m_infoLabel->setFrame({ SideInset, 0, bounds.width() - 2 * SideInset, bounds.height() });
}
