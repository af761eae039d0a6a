/*
 * Fills and lays out one post from top to bottom: author line, title, text, picture grid.
 * setNews() puts the data into the subviews and asks for a layout; doLayout() then computes each
 * frame from the one above it, skipping parts without content. Heights come from the subviews'
 * current content, so setNews() has to run before getViewHeight(), which lays out itself and needs
 * no earlier layout pass.
 */
#include "community/NewsBaseView.h"

#include "community/NewsImageView.h"
#include "kit/base/Utf8.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "service/models/ResNews.h"
#include "service/models/ResUser.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"

#include <algorithm>

namespace {

constexpr double AvatarX = 11;
constexpr double AvatarY = 10;
constexpr double AvatarSide = 30;
constexpr double NameGap = 10;
constexpr double ActionRightMargin = 10;
constexpr double ActionY = 15;
constexpr double TextX = 15;
constexpr double TitleGap = 15;
constexpr double TextGap = 8;
constexpr double GridGap = 12;
constexpr double BottomMargin = 15;
constexpr double NewsBaseNameFontSize = 13;
constexpr double TimeFontSize = 10;
constexpr double TitleFontSize = 16;
constexpr double DetailFontSize = 15;
constexpr const char* NameColor = "6EB0EF";
constexpr const char* ActionImageName = "arrow_below";

std::shared_ptr<kit::Label> makeLabel(const kit::Font& font, const kit::Color& color)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

// A missing text and an empty one count the same, for hiding as well as for layout.
bool isEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

// A label's size for its text within `width`; nothing for no text.
kit::Size fittedSize(const kit::Label& label, double width)
{
    if (isEmpty(label.text()))
        return { 0, 0 };
    return label.sizeThatFits({ width, 0 });
}

}

NewsBaseView::NewsBaseView(const kit::Rect& frame)
    : kit::View(frame)
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_nameLabel(makeLabel(FontAdditional::defaultBoldFontWithSize(NewsBaseNameFontSize), kit::Color::colorWithHexRGB(NameColor)))
    , m_timeLabel(makeLabel(FontAdditional::defaultFontWithSize(TimeFontSize), ColorAdditional::textGrayColor()))
    , m_titleLabel(makeLabel(FontAdditional::defaultBoldFontWithSize(TitleFontSize), ColorAdditional::textBlackColor()))
    , m_detailLabel(makeLabel(FontAdditional::defaultFontWithSize(DetailFontSize), ColorAdditional::textBlackColor()))
    , m_actionButton(std::make_shared<LargeClickZoneButton>())
    , m_newsImageView(std::make_shared<NewsImageView>())
    , m_userInfoClickButton(std::make_shared<LargeClickZoneButton>())
{
    // Half of the 30-point side, 15, makes the square a circle; the clipping below cuts the
    // picture to it.
    m_photoImageView->layer().setCornerRadius(AvatarSide / 2);
    m_photoImageView->setClipsToBounds(true);
    m_titleLabel->setNumberOfLines(1);
    // Zero sets no limit on the lines, so the text grows downwards and its height decides where
    // the grid starts.
    m_detailLabel->setNumberOfLines(0);
    addSubview(m_photoImageView);
    addSubview(m_nameLabel);
    addSubview(m_timeLabel);
    addSubview(m_titleLabel);
    addSubview(m_detailLabel);
    addSubview(m_actionButton);
    addSubview(m_newsImageView);
    // Added last so that it lies above the avatar and the name and gets their taps.
    addSubview(m_userInfoClickButton);
}

// Null is allowed: every part then gets its empty value. A subview that is hidden for one post is
// set again for the next, so both outcomes have to be written on each call.
void NewsBaseView::setNews(const std::shared_ptr<ResNews>& news)
{
    m_news = news;
    const auto* author = news ? news->user().get() : nullptr;
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, author ? author->photo() : std::nullopt);
    m_nameLabel->setText(author ? DisplayText::name(author->userName()) : std::string());
    m_timeLabel->setText(DateHelpers::postTimeText(news ? news->addTime() : std::nullopt));
    m_titleLabel->setText(news ? DisplayText::name(news->title()) : std::string());
    // Cut to the set length before the label measures it, so a feed row does not lay out a long
    // article in full.
    m_detailLabel->setText(news && news->detail() ? kit::displayPrefix(*news->detail(), m_detailLength) : std::string());
    m_newsImageView->setPictures(news ? news->pictures() : std::nullopt);
    // The hidden flags are read back from what the subviews now hold, so these lines must follow
    // the setters above.
    m_titleLabel->setHidden(isEmpty(m_titleLabel->text()));
    m_detailLabel->setHidden(isEmpty(m_detailLabel->text()));
    m_newsImageView->setHidden(m_newsImageView->imageViews().empty());
    auto arrow = kit::Image::imageNamed(ActionImageName);
    m_actionButton->setImage(arrow, kit::ControlStateNormal);
    m_actionButton->setImage(arrow, kit::ControlStateSelected);
    // A post without an author keeps its arrow; only the official user name hides it.
    m_actionButton->setHidden(author && author->userName() == OfficialUserName);
    setNeedsLayout();
}

void NewsBaseView::doLayout()
{
    // Taken from the screen and not from this view's frame, so a height can be asked for before
    // the view has been given one. A 320-point screen leaves 290 for the text.
    const double width = kit::Screen::mainScreen().bounds().width();
    const double textWidth = width - 2 * TextX;
    m_photoImageView->setFrame({ AvatarX, AvatarY, AvatarSide, AvatarSide });
    const double nameX = AvatarX + AvatarSide + NameGap;
    const auto nameSize = m_nameLabel->sizeThatFits({ 0, 0 });
    const auto timeSize = m_timeLabel->sizeThatFits({ 0, 0 });
    const double avatarMiddle = AvatarY + AvatarSide / 2;
    // Name and time are stacked and centred together on the avatar's middle, 10 + 15 = 25. With
    // heights of 16 and 12 the name starts at 25 - 14 = 11 and the time at 27.
    m_nameLabel->setFrame({ nameX, avatarMiddle - (nameSize.height + timeSize.height) / 2, nameSize.width, nameSize.height });
    m_timeLabel->setFrame({ nameX, m_nameLabel->frame().maxY(), timeSize.width, timeSize.height });
    // Reaches from the avatar's left edge to the end of the name, so it widens with the name: one
    // 60 points wide ends at 111, giving a width of 100.
    m_userInfoClickButton->setFrame({ AvatarX, AvatarY, m_nameLabel->frame().maxX() - AvatarX, AvatarSide });

    const auto arrowImage = m_actionButton->imageForState(kit::ControlStateNormal);
    const kit::Size arrow = arrowImage ? arrowImage->size() : kit::Size {};
    m_actionButton->setFrame({ width - arrow.width - ActionRightMargin, ActionY, arrow.width, arrow.height });

    const double avatarBottom = AvatarY + AvatarSide;
    const auto titleSize = fittedSize(*m_titleLabel, textWidth);
    m_titleLabel->setFrame({ TextX, avatarBottom + TitleGap, std::min(titleSize.width, textWidth), titleSize.height });
    const bool hasTitle = !isEmpty(m_titleLabel->text());
    const auto detailSize = fittedSize(*m_detailLabel, textWidth);
    // The avatar ends at 40, so a title starts at 55; if it is 20 high the text starts at 75 + 8 =
    // 83. Without a title the text moves up to 48.
    const double detailY = hasTitle ? m_titleLabel->frame().maxY() + TextGap : avatarBottom + TextGap;
    m_detailLabel->setFrame({ TextX, detailY, std::min(detailSize.width, textWidth), detailSize.height });

    // The grid hangs 12 points below the last part that has content: the text, else the title,
    // else the avatar, where it starts at 52.
    double gridY = avatarBottom + GridGap;
    if (!isEmpty(m_detailLabel->text()))
        gridY = m_detailLabel->frame().maxY() + GridGap;
    else if (hasTitle)
        gridY = m_titleLabel->frame().maxY() + GridGap;
    m_newsImageView->setFrame({ 0, gridY, width, m_newsImageView->getViewHeight() });
    m_newsImageView->setNeedsLayout();
}

double NewsBaseView::contentBottom() const
{
    // Reads frames, so it is valid only after doLayout(). Without pictures the text label's bottom
    // counts even when it is empty: with neither title nor text that is 48, and getViewHeight()
    // returns 63.
    if (!m_newsImageView->imageViews().empty())
        return m_newsImageView->frame().maxY();
    return m_detailLabel->frame().maxY();
}

double NewsBaseView::getViewHeight()
{
    doLayout();
    return contentBottom() + BottomMargin;
}

void NewsBaseView::layoutSubviews()
{
    kit::View::layoutSubviews();
    doLayout();
}
