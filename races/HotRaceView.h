#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "service/models/ResRace.h"
#include "ui/LargeClickZoneButton.h"

#include <memory>

// One match of the hot matches list as a card: the two teams with their logos and names at the left
// and right, in the middle the start time (before kick-off) or the score in large type, the league
// above it (led by the live status in red on the list's section of matches being played), and below
// it the star showing the focus level and whether the match is a favourite. The row sets isRacing
// and then the match; the card makes no request and takes no tap but its star's, which the row
// wires. Logos load through the image loader from the static image host, by the team's logo id;
// a team without a usable one shows "team_default_icon". Main thread.
class HotRaceView : public kit::View {
public:
    explicit HotRaceView(const kit::Rect& frame = {});

    // Set before setRace, which reads it.
    bool isRacing() const { return m_isRacing; }
    void setIsRacing(bool isRacing) { m_isRacing = isRacing; }
    const std::shared_ptr<ResRace>& race() const { return m_race; }
    // Keeps the match and fills every part anew (a reused row keeps nothing of its last match).
    void setRace(std::shared_ptr<ResRace>);

    const std::shared_ptr<kit::Label>& hostNameLabel() const { return m_hostNameLabel; }
    const std::shared_ptr<kit::ImageView>& hostImageView() const { return m_hostImageView; }
    const std::shared_ptr<kit::Label>& guestNameLabel() const { return m_guestNameLabel; }
    const std::shared_ptr<kit::ImageView>& guestImageView() const { return m_guestImageView; }
    const std::shared_ptr<kit::Label>& leagueNameLabel() const { return m_leagueNameLabel; }
    const std::shared_ptr<kit::Label>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<kit::Label>& dotLabel() const { return m_dotLabel; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return m_rightLabel; }
    const std::shared_ptr<LargeClickZoneButton>& addFavButton() const { return m_addFavButton; }
    const std::shared_ptr<kit::View>& lineView() const { return m_lineView; }

    void layoutSubviews() override;

private:
    void fillCentre(const ResRace&);
    void fillLeague(const ResRace&);
    void fillStar(const ResRace&);

    std::shared_ptr<kit::Label> m_hostNameLabel;
    std::shared_ptr<kit::ImageView> m_hostImageView;
    std::shared_ptr<kit::Label> m_guestNameLabel;
    std::shared_ptr<kit::ImageView> m_guestImageView;
    std::shared_ptr<kit::Label> m_leagueNameLabel;
    std::shared_ptr<kit::Label> m_leftLabel;
    std::shared_ptr<kit::Label> m_dotLabel;
    std::shared_ptr<kit::Label> m_rightLabel;
    std::shared_ptr<LargeClickZoneButton> m_addFavButton;
    std::shared_ptr<kit::View> m_lineView;
    std::shared_ptr<ResRace> m_race;
    bool m_isRacing = false;
};
