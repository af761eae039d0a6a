#include "community/DiscoveryViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double FeedFontSize = 15;
constexpr double SideInset = 20;

}

void DiscoveryViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    view()->setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_feedLabel = std::make_shared<kit::Label>();
    m_feedLabel->setFont(FontAdditional::defaultFontWithSize(FeedFontSize));
    m_feedLabel->setTextColor(ColorAdditional::textGrayColor());
    m_feedLabel->setTextAlignment(kit::TextAlignment::Center);
    m_feedLabel->setNumberOfLines(0);
    view()->addSubview(m_feedLabel);
    showFeed();
}

void DiscoveryViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    m_feedLabel->setFrame({ SideInset, 0, bounds.width() - 2 * SideInset, bounds.height() });
}

void DiscoveryViewController::openHotNews()
{
    ++m_hotNewsRequests;
    showFeed();
}

void DiscoveryViewController::showFeed()
{
    if (m_feedLabel)
        m_feedLabel->setText(kit::localizedString(m_hotNewsRequests > 0 ? "discovery_hot_news_standin" : "discovery_standin"));
}
