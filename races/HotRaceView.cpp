/*
 * Fills and lays out a card for one match. setRace stores the match and passes it to the fill
 * helpers, which write texts, star images and logos into views created once by the constructor.
 * layoutSubviews then measures those contents and computes the frames: the colon is centred first
 * and anchors the score or time, the league line and the star, while the team columns follow from
 * the card's width. Because frames depend on the measured texts and the star's current image, new
 * contents need a new layout pass to be placed correctly.
 */
#include "races/HotRaceView.h"

#include "kit/base/Format.h"
#include "kit/ui/Image.h"
#include "service/DateHelpers.h"
#include "service/ServiceSettings.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

#include <algorithm>

namespace {

// Layout and look.
constexpr double NameFontSize = 12;
constexpr double CentreFontSize = 25;
constexpr double LogoSide = 45;
constexpr double LogoNameGap = 10;
constexpr double ColumnInset = 10;
// The team columns are centred at 2/10 and 8/10 of the card's width.
constexpr double HostColumn = 0.2;
constexpr double GuestColumn = 0.8;
// A long name is shifted right by these amounts.
constexpr double HostLongNameShift = 10;
constexpr double GuestLongNameShift = 3;
// The league line sits 3 points below the middle of the space above the centre text, the star 3
// points above the middle of the space below it.
constexpr double LeagueDrop = 3;
constexpr double StarLift = 3;
constexpr double LineHeight = 0.5;
constexpr const char* DefaultLogo = "team_default_icon";
constexpr const char* HourPattern = "HH";
constexpr const char* MinutePattern = "mm";

kit::Size fittingSize(const kit::View& view)
{
    return view.sizeThatFits({ 0, 0 });
}

std::shared_ptr<kit::Label> makeLabel(const kit::Font& font)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(font);
    label->setTextColor(ColorAdditional::textBlackColor());
    return label;
}

std::shared_ptr<kit::ImageView> makeLogoView()
{
    auto imageView = std::make_shared<kit::ImageView>();
    imageView->setContentMode(kit::ContentMode::ScaleAspectFit);
    return imageView;
}

// A team's logo from the static image host, or the default logo at once for a team without a
// usable logo id.
void showLogo(const std::shared_ptr<kit::ImageView>& imageView, const ResTeam* team)
{
    // A null team and a team without a logo path both end as an empty optional, so one test below
    // covers them.
    auto path = team ? team->logoPath() : std::nullopt;
    const std::string host = ServiceSettings::current().staticImageHost;
    // An empty host also takes the default logo, since the path alone would not make a full
    // address.
    if (!path || host.empty()) {
        ImageViewAdditional::setImageWithURL(imageView, "", DefaultLogo);
        return;
    }
    ImageViewAdditional::setImageWithURL(imageView, host + *path, DefaultLogo, kit::ImageLoaderOptions::RetryFailed);
}

}

HotRaceView::HotRaceView(const kit::Rect& frame)
    : kit::View(frame)
    , m_hostNameLabel(makeLabel(FontAdditional::defaultFontWithSize(NameFontSize)))
    , m_hostImageView(makeLogoView())
    , m_guestNameLabel(makeLabel(FontAdditional::defaultFontWithSize(NameFontSize)))
    , m_guestImageView(makeLogoView())
    , m_leagueNameLabel(makeLabel(FontAdditional::defaultFontWithSize(NameFontSize)))
    , m_leftLabel(makeLabel(FontAdditional::defaultBoldFontWithSize(CentreFontSize)))
    , m_dotLabel(makeLabel(FontAdditional::defaultBoldFontWithSize(CentreFontSize)))
    , m_rightLabel(makeLabel(FontAdditional::defaultBoldFontWithSize(CentreFontSize)))
    , m_addFavButton(std::make_shared<LargeClickZoneButton>())
    , m_lineView(std::make_shared<kit::View>())
{
    // The colon is set once here and the fill helpers leave it alone, so it stays the fixed middle
    // for both the score and the time.
    m_dotLabel->setText(":");
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // The list is typed as base view pointers because its members are labels, image views, a
    // button and a plain view.
    for (const std::shared_ptr<kit::View>& part : std::initializer_list<std::shared_ptr<kit::View>> { m_hostNameLabel, m_hostImageView, m_guestNameLabel,
             m_guestImageView, m_leagueNameLabel, m_leftLabel, m_dotLabel, m_rightLabel, m_addFavButton, m_lineView })
        addSubview(part);
}

void HotRaceView::setRace(std::shared_ptr<ResRace> race)
{
    m_race = std::move(race);
    if (!m_race)
        return;
    const ResRace& shown = *m_race;
    fillCentre(shown);
    fillLeague(shown);
    m_hostNameLabel->setText(shown.host() ? DisplayText::name(shown.host()->name()) : "");
    m_guestNameLabel->setText(shown.guest() ? DisplayText::name(shown.guest()->name()) : "");
    fillStar(shown);
    showLogo(m_hostImageView, shown.host().get());
    showLogo(m_guestImageView, shown.guest().get());
}

void HotRaceView::fillCentre(const ResRace& race)
{
    // Every status other than NotBegun shows a score, and a missing score record counts as 0. The
    // spaces are on the colon's side: 2 and 1 give "2 " and " 1", read as "2 : 1".
    if (race.raceStatus() != ResRace::NotBegun) {
        const auto* score = race.liveScore().get();
        m_leftLabel->setText(kit::format("%lu ", { score ? score->hostGoal() : 0 }));
        m_rightLabel->setText(kit::format(" %lu", { score ? score->guestGoal() : 0 }));
        return;
    }
    auto time = race.raceTime();
    // Hours and minutes are formatted separately, one on each side of the colon, so 19:35 gives
    // "19" and "35". Without a time, or when formatting yields nothing, both sides are empty and
    // the colon stands alone.
    m_leftLabel->setText(time ? DateHelpers::stringWithFormat(*time, HourPattern).value_or("") : "");
    m_rightLabel->setText(time ? DateHelpers::stringWithFormat(*time, MinutePattern).value_or("") : "");
}

void HotRaceView::fillLeague(const ResRace& race)
{
    const std::string league = race.league() ? DisplayText::name(race.league()->shortName()) : "";
    const kit::Font font = FontAdditional::defaultFontWithSize(NameFontSize);
    kit::AttributedString text;
    // Status and league share one label, so the two colours need separate runs of attributed text.
    // The flag is read at this moment; changing it later does not recolour a filled card.
    if (m_isRacing) {
        text.append(DisplayText::name(race.status()), { font, ColorAdditional::textRedColor() });
        text.append(" " + league, { font, ColorAdditional::textBlackColor() });
    } else {
        text.append(league, { font, ColorAdditional::textBlackColor() });
    }
    m_leagueNameLabel->setAttributedText(text);
}

void HotRaceView::fillStar(const ResRace& race)
{
    const long focus = race.focus();
    // The focus level is part of the image name: 3 gives "race_star_normal3" and
    // "race_star_click3", while 0 or a negative level gives the gray pair.
    std::string normal = focus < 1 ? "race_star_gray_normal" : kit::format("race_star_normal%ld", { focus });
    std::string click = focus < 1 ? "race_star_gray_click" : kit::format("race_star_click%ld", { focus });
    m_addFavButton->setImage(kit::Image::imageNamed(normal), kit::ControlStateNormal);
    m_addFavButton->setImage(kit::Image::imageNamed(click), kit::ControlStateHighlighted);
    m_addFavButton->setImage(kit::Image::imageNamed(click), kit::ControlStateSelected);
    // The selected state shows the click image, so a favourite looks the same at rest as a star
    // being pressed.
    m_addFavButton->setSelected(race.isFaved());
}

void HotRaceView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();

    // The colon is placed before the rest because its frame is the reference for the centre texts,
    // league and star. At width 320 and a colon 8 wide, it starts at 156; a left text 30 wide
    // starts at 126 and the right text at 164, so unequal scores never move the colon.
    kit::Size dot = fittingSize(*m_dotLabel);
    m_dotLabel->setFrame({ (width - dot.width) / 2, (height - dot.height) / 2, dot.width, dot.height });
    const kit::Rect dotFrame = m_dotLabel->frame();
    const double dotCentreY = dotFrame.y() + dotFrame.height() / 2;
    kit::Size left = fittingSize(*m_leftLabel);
    m_leftLabel->setFrame({ dotFrame.x() - left.width, dotCentreY - left.height / 2, left.width, left.height });
    kit::Size right = fittingSize(*m_rightLabel);
    m_rightLabel->setFrame({ dotFrame.x() + dotFrame.width(), dotCentreY - right.height / 2, right.width, right.height });

    kit::Size league = fittingSize(*m_leagueNameLabel);
    m_leagueNameLabel->setFrame({ (width - league.width) / 2, (dotFrame.y() - league.height) / 2 + LeagueDrop, league.width, league.height });

    // The button takes the size of the image for its current state, or an empty frame without one.
    // With height 100, the colon's bottom at 65 and a star 15 high, its top is 65 + 10 - 3 = 72.
    auto star = m_addFavButton->currentImage();
    kit::Size starSize = star ? star->size() : kit::Size { 0, 0 };
    const double dotBottom = dotFrame.y() + dotFrame.height();
    m_addFavButton->setFrame({ (width - starSize.width) / 2, dotBottom + (height - dotBottom - starSize.height) / 2 - StarLift, starSize.width, starSize.height });

    const double hostX = width * HostColumn;
    const double guestX = width * GuestColumn;
    // Twice the distance from the column's centre to the inset keeps a centred name 10 points from
    // the card's edge. At width 320 the host centre is 64 and the limit 108, so an unshifted name
    // spans 10 to 118.
    const double maxNameWidth = 2 * (hostX - ColumnInset);
    kit::Size hostName = fittingSize(*m_hostNameLabel);
    kit::Size guestName = fittingSize(*m_guestNameLabel);
    // Logo, gap and name are centred vertically as one block. The host name's height serves both
    // columns, which keeps the two logos and the two names level.
    const double logoTop = (height - hostName.height - LogoNameGap - LogoSide) / 2;
    m_hostImageView->setFrame({ hostX - LogoSide / 2, logoTop, LogoSide, LogoSide });
    m_guestImageView->setFrame({ guestX - LogoSide / 2, logoTop, LogoSide, LogoSide });
    const double nameTop = logoTop + LogoSide + LogoNameGap;
    auto placeName = [&](kit::Label& label, kit::Size fitting, double centreX, double longShift) {
        const double nameWidth = std::min(fitting.width, maxNameWidth);
        // A name that reaches the limit is cut to it and shifted. At width 320, a host name
        // measuring 130 becomes 108 wide and starts at 64 - 54 + 10 = 20.
        const double shift = fitting.width >= maxNameWidth ? longShift : 0;
        label.setFrame({ centreX - nameWidth / 2 + shift, nameTop, nameWidth, fitting.height });
    };
    placeName(*m_hostNameLabel, hostName, hostX, HostLongNameShift);
    placeName(*m_guestNameLabel, guestName, guestX, GuestLongNameShift);

    m_lineView->setFrame({ 0, height - LineHeight, width, LineHeight });
}
