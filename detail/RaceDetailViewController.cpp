#include "detail/RaceDetailViewController.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/HttpOperation.h"
#include "kit/ui/Label.h"
#include "service/RequestOutcome.h"
#include "service/models/ResTeam.h"
#include "service/requests/ReqRaceDetail.h"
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
    view()->addSubview(m_infoLabel);
    loadRace();
}

void RaceDetailViewController::loadRace()
{
    auto request = std::make_shared<ReqRaceDetail>();
    request->setRaceId(m_raceId);
    std::weak_ptr weak = sharedAs<RaceDetailViewController>();
    setOperation(request->request(
        [weak](const std::shared_ptr<kit::HttpOperation>&, const std::shared_ptr<ResRaceDetailData>& race) {
            if (auto self = weak.lock())
                self->showTeams(race->host() ? race->host()->name() : std::nullopt, race->guest() ? race->guest()->name() : std::nullopt);
        },
        [weak](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome&) {
            // Without the teams the stand-in still says what is to come.
            if (auto self = weak.lock())
                self->showTeams(std::nullopt, std::nullopt);
        }));
}

void RaceDetailViewController::showTeams(const std::optional<std::string>& host, const std::optional<std::string>& guest)
{
    if (host && guest && !host->empty() && !guest->empty())
        m_infoLabel->setText(kit::format(kit::localizedString("race_detail_standin"), { *host, *guest }));
    else
        m_infoLabel->setText(kit::localizedString("race_detail_standin_unknown"));
}

void RaceDetailViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    m_infoLabel->setFrame({ SideInset, 0, bounds.width() - 2 * SideInset, bounds.height() });
}
