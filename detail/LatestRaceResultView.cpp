/*
 * Turns each team's list of result words into a row of coloured chips on either side of the versus
 * picture. A setter stores the list and passes it to fillChips, which matches the number of chips
 * to the words, recolours them and asks for a layout. layoutSubviews then positions the chips by
 * their index. The chip vectors and the view tree hold the same buttons, so both have to change
 * together.
 */
#include "detail/LatestRaceResultView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr const char* BandColor = "F4F4F1";
constexpr const char* WinColor = "F12F2F";
constexpr const char* DefeatColor = "B7BBBE";
constexpr const char* VsImage = "race_detail_analysis_vs";
constexpr double ChipSize = 20;
// Chips are 20 wide, so a step of 25 leaves 5 between neighbours.
constexpr double ChipStep = 25;
constexpr double ChipMargin = 15;
// The guest's chips start this far from the right edge, so five of them keep the same margin.
constexpr double GuestChipsStart = 135;
constexpr double ChipFontSize = 10;
constexpr double ChipCornerRadius = 2;
constexpr double LatestRaceResultLineWidth = 0.5;

// Compares the word with the localized texts, not with the keys, so callers must pass words in the
// language the app is showing. A word that matches neither text keeps the grey of a defeat.
void colour(kit::Button& chip, const std::string& word)
{
    kit::Color background = kit::Color::colorWithHexRGB(DefeatColor);
    kit::Color title = kit::Color::whiteColor();
    if (word == kit::localizedString("race_win")) {
        background = kit::Color::colorWithHexRGB(WinColor);
    } else if (word == kit::localizedString("race_ping")) {
        background = kit::Color::whiteColor();
        title = ColorAdditional::analysisGrayColor();
    }
    chip.setTitle(word, kit::ControlStateNormal);
    chip.setTitleColor(title, kit::ControlStateNormal);
    chip.setBackgroundColor(background);
}

}

LatestRaceResultView::LatestRaceResultView(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(ColorAdditional::backgroundGrayColor());
    m_contentView->setBackgroundColor(kit::Color::colorWithHexRGB(BandColor));
    m_lineView1->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_lineView2->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_vsImageView->setImage(kit::Image::imageNamed(VsImage));
    m_contentView->addSubview(m_lineView1);
    m_contentView->addSubview(m_lineView2);
    m_contentView->addSubview(m_vsImageView);
    addSubview(m_contentView);
}

void LatestRaceResultView::fillChips(const std::vector<std::string>& words, std::vector<std::shared_ptr<kit::Button>>& chips)
{
    // Chip i shows word i; chips past the words go, words past the chips get new ones.
    while (chips.size() > words.size()) {
        // The chip must leave the view tree as well as the vector, or it would stay on screen with
        // no entry left to update it.
        chips.back()->removeFromSuperview();
        chips.pop_back();
    }
    while (chips.size() < words.size()) {
        auto chip = std::make_shared<kit::Button>(kit::ButtonType::Custom);
        chip->titleLabel()->setFont(FontAdditional::defaultFontWithSize(ChipFontSize));
        chip->layer().setCornerRadius(ChipCornerRadius);
        chip->setClipsToBounds(true);
        m_contentView->addSubview(chip);
        chips.push_back(chip);
    }
    // Reused chips are recoloured too: going from five words to three drops two chips and rewrites
    // the other three.
    for (size_t i = 0; i < words.size(); ++i)
        colour(*chips[i], words[i]);
    setNeedsLayout();
}

void LatestRaceResultView::setHostLatestResult(std::vector<std::string> words)
{
    m_hostLatestResult = std::move(words);
    // Reads the stored member, since the parameter has been moved from by now.
    fillChips(m_hostLatestResult, m_hostLatestResultButtons);
}

void LatestRaceResultView::setGuestLatestResult(std::vector<std::string> words)
{
    m_guestLatestResult = std::move(words);
    fillChips(m_guestLatestResult, m_guestLatestResultButtons);
}

void LatestRaceResultView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    m_contentView->setFrame({ 0, 0, width, ViewHeight });
    m_lineView1->setFrame({ 0, 0, width, LatestRaceResultLineWidth });
    m_lineView2->setFrame({ 0, ViewHeight, width, LatestRaceResultLineWidth });
    // Without a picture the size is zero, but the frame's middle stays at y 20, so the chips still
    // get their top of 10.
    kit::Size vs = m_vsImageView->image() ? m_vsImageView->image()->size() : kit::Size {};
    m_vsImageView->setFrame({ (width - vs.width) / 2, (ViewHeight - vs.height) / 2, vs.width, vs.height });
    const double chipTop = m_vsImageView->frame().midY() - ChipSize / 2;
    for (size_t i = 0; i < m_hostLatestResultButtons.size(); ++i)
        m_hostLatestResultButtons[i]->setFrame({ ChipMargin + ChipStep * static_cast<double>(i), chipTop, ChipSize, ChipSize });
    // At a width of 320 the chips start at 185, 210, 235, 260 and 285; the fifth ends at 305, 15
    // from the edge.
    for (size_t i = 0; i < m_guestLatestResultButtons.size(); ++i)
        m_guestLatestResultButtons[i]->setFrame({ width - GuestChipsStart + ChipStep * static_cast<double>(i), chipTop, ChipSize, ChipSize });
}
