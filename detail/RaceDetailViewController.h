#pragma once

#include "ui/BaseHudViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Label;
}

// The match detail screen. For now a stand-in that loads the match it was opened for and names its
// teams, so that every list's way into a match can be followed and tested; the lists make it with
// init, give it the league name as its title and the match id, and push it.
class RaceDetailViewController : public BaseHudViewController {
public:
    RaceDetailViewController() = default;

    const std::string& raceId() const { return m_raceId; }
    void setRaceId(std::string raceId) { m_raceId = std::move(raceId); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadRace();
    void showTeams(const std::optional<std::string>& host, const std::optional<std::string>& guest);

    std::string m_raceId;
    std::shared_ptr<kit::Label> m_infoLabel;
};
