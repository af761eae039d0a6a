/*
 * Shows one match comment, with the comment it answers quoted in a box, and works out its own
 * height. setComment fills the views, and doLayout then places them from top to bottom for the
 * screen's width. getCellHeight and layoutSubviews both run doLayout, so the height measured and
 * the layout shown come from the same sums; the comment must be set before either. Taps on the
 * reply button and on the author go to a delegate held weakly.
 */
#include "community/RaceCommentTableViewCell.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "service/DateHelpers.h"
#include "service/models/ResComment.h"
#include "ui/AccountGates.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double EdgeMargin = 10;
constexpr double PhotoSide = 25;
// Just under half of the 25-point side, which makes the avatar practically a circle.
constexpr double PhotoCornerRadius = 12;
// The name's left edge: the avatar's right edge and a margin.
constexpr double TextLeft = EdgeMargin + PhotoSide + EdgeMargin;
constexpr double NameToTime = 1;
constexpr double ReplyTop = 12;
constexpr double RaceCommentTextGap = 8;
constexpr double QuoteInset = 10;
constexpr double QuoteBorderWidth = 0.5;
constexpr double RaceCommentHairlineHeight = 0.5;

constexpr double RaceCommentNameFontSize = 11;
constexpr double RaceCommentTimeFontSize = 8;
constexpr double TextFontSize = 13;
// The comment and the quoted one end in "…" past this many lines (a comment of 500 characters
// takes about 25 on the narrowest screen).
constexpr int RaceCommentMaximumTextLines = 40;
constexpr const char* RaceCommentNameColor = "5C5E61";
constexpr const char* QuoteBackgroundColor = "FDFBF0";
constexpr const char* QuoteBorderColor = "F1E5CD";

constexpr const char* RaceCommentTodayFormat = "HH:mm";
constexpr const char* RaceCommentOtherDayFormat = "MM/dd";
constexpr const char* DeletedKey = "post_comments_deleted";
// "@" + the answered user's name + a full-width colon.
constexpr const char* QuotePrefixFormat = "@%@：";

// Stands for no limit: as a width it also makes the min in fitted change nothing.
constexpr double Unbounded = std::numeric_limits<double>::max();

// The screen's width is used and not the cell's own, so a height can be measured before the cell
// has been given a frame.
double screenWidth()
{
    return kit::Screen::mainScreen().bounds().size.width;
}

std::shared_ptr<kit::Label> makeCommentLabel(double fontSize, const kit::Color& color, int lines)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// The label's own size for its text against `width` (unbounded when none), and the width kept
// within it.
kit::Size fitted(const kit::Label& label, double width = Unbounded)
{
    // The label may report more than it was offered: 270 against a width of 265 is cut to 265,
    // while the height stays as measured.
    auto size = label.sizeThatFits({ width, Unbounded });
    size.width = std::min(size.width, width);
    return size;
}

}

RaceCommentTableViewCell::RaceCommentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_nameLabel(makeCommentLabel(RaceCommentNameFontSize, kit::Color::colorWithHexRGB(RaceCommentNameColor), 1))
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_timeLabel(makeCommentLabel(RaceCommentTimeFontSize, ColorAdditional::textGrayColor(), 1))
    , m_replyButton(std::make_shared<LargeClickZoneButton>())
    , m_commentLabel(makeCommentLabel(TextFontSize, ColorAdditional::textBlackColor(), RaceCommentMaximumTextLines))
    , m_replyToContentView(std::make_shared<kit::View>())
    , m_replyToCommentLabel(makeCommentLabel(TextFontSize, ColorAdditional::textBlackColor(), RaceCommentMaximumTextLines))
    , m_lineView(std::make_shared<kit::View>())
    , m_userInfoClickButton(std::make_shared<kit::Button>())
{
    auto* content = contentView();
    content->addSubview(m_nameLabel);

    m_photoImageView->layer().setCornerRadius(PhotoCornerRadius);
    m_photoImageView->layer().setMasksToBounds(true);
    content->addSubview(m_photoImageView);

    content->addSubview(m_timeLabel);

    auto replyImage = kit::Image::imageNamed(ReplyImage);
    m_replyButton->setImage(replyImage, kit::ControlStateNormal);
    m_replyButton->setImage(replyImage, kit::ControlStateSelected);
    m_replyButton->addTarget(this, KIT_ACTION(&RaceCommentTableViewCell::replyClick), kit::ControlEventTouchUpInside);
    content->addSubview(m_replyButton);

    content->addSubview(m_commentLabel);

    m_replyToContentView->setBackgroundColor(kit::Color::colorWithHexRGB(QuoteBackgroundColor));
    m_replyToContentView->layer().setBorderWidth(QuoteBorderWidth);
    m_replyToContentView->layer().setBorderColor(kit::Color::colorWithHexRGB(QuoteBorderColor));
    m_replyToContentView->addSubview(m_replyToCommentLabel);
    // Stays hidden until setComment finds an answered comment.
    m_replyToContentView->setHidden(true);
    content->addSubview(m_replyToContentView);

    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // Added to the cell itself and not to the content view like the other parts, so its frame is
    // in the cell's coordinates.
    addSubview(m_lineView);

    // A clear button laid over the avatar and the name. It is added after them so that it lies on
    // top and receives their taps.
    m_userInfoClickButton->setBackgroundColor(kit::Color::clearColor());
    m_userInfoClickButton->addTarget(this, KIT_ACTION(&RaceCommentTableViewCell::userInfoClickButtonClick), kit::ControlEventTouchUpInside);
    content->addSubview(m_userInfoClickButton);
}

RaceCommentTableViewCell::~RaceCommentTableViewCell() = default;

// Sets or clears each part on every call, because a reused cell still carries the previous
// comment. A null comment, a missing user or a missing time leaves empty texts instead of old
// ones. The quote's old text may remain, but the box is then hidden and doLayout gives it no room.
void RaceCommentTableViewCell::setComment(std::shared_ptr<ResComment> comment)
{
    m_comment = std::move(comment);
    // Borrowed from the comment, which m_comment keeps alive.
    const auto* user = m_comment ? m_comment->user().get() : nullptr;
    ImageViewAdditional::setAvatarWithURL(m_photoImageView, user ? user->photo() : std::nullopt);
    m_nameLabel->setText(user ? DisplayText::name(user->userName()) : "");

    std::string time;
    if (m_comment && m_comment->addTime()) {
        const auto date = *m_comment->addTime();
        // A comment from today at five past two in the afternoon shows "14:05", one from 3 May
        // shows "05/03". If formatting gives nothing, the label is empty.
        time = DateHelpers::stringWithFormat(date, DateHelpers::isToday(date) ? RaceCommentTodayFormat : RaceCommentOtherDayFormat).value_or("");
    }
    m_timeLabel->setText(time);
    m_commentLabel->setText(m_comment ? DisplayText::text(m_comment->comment()) : "");

    const auto* answered = m_comment ? m_comment->replyToComment().get() : nullptr;
    if (answered)
        fillQuote(*answered);
    // Set on both outcomes, so a box hidden for one comment shows again when the cell is reused
    // for a reply.
    m_replyToContentView->setHidden(!answered);
}

// Fills the one quote label in either of two ways: a grey notice for a deleted comment, or the
// author's name and text in two colours.
void RaceCommentTableViewCell::fillQuote(const ResComment& answered)
{
    if (answered.isDeleted()) {
        // Font and colour are set anew so that the notice does not depend on what the label showed
        // before. The early return keeps the deleted comment's author and text out of the quote.
        m_replyToCommentLabel->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
        m_replyToCommentLabel->setTextColor(ColorAdditional::textGrayColor());
        m_replyToCommentLabel->setText(kit::localizedString(DeletedKey));
        return;
    }
    const auto font = FontAdditional::defaultFontWithSize(TextFontSize);
    const auto* user = answered.user().get();
    // For the user "Ann" and the text "Nice" this builds "@Ann：Nice", blue up to the colon and
    // black after it. Without a user it starts with "@：".
    kit::AttributedString quote(kit::format(QuotePrefixFormat, { user ? DisplayText::name(user->userName()) : std::string() }),
        { font, ColorAdditional::textBlueColor() });
    quote.append(DisplayText::text(answered.comment()), { font, ColorAdditional::textBlackColor() });
    m_replyToCommentLabel->setAttributedText(std::move(quote));
}

// Each frame builds on the ones above it, so the order matters: the time label sets the comment's
// top, the comment sets the quote's, and the last of these sets the line's.
void RaceCommentTableViewCell::doLayout()
{
    const double width = screenWidth();
    // On a screen 320 points wide the texts start at 45 and get 320 - 45 - 10 = 265.
    const double available = width - TextLeft - EdgeMargin;

    m_photoImageView->setFrame({ EdgeMargin, EdgeMargin, PhotoSide, PhotoSide });
    const auto nameSize = fitted(*m_nameLabel);
    const auto timeSize = fitted(*m_timeLabel);
    const double photoMiddle = EdgeMargin + PhotoSide / 2;
    // Centres name and time as one block on the avatar's middle at 22.5. With heights of 13 and 10
    // the block is 24 high, so the name starts at 10.5 and the time at 24.5.
    const double nameTop = photoMiddle - (nameSize.height + NameToTime + timeSize.height) / 2;
    m_nameLabel->setFrame({ TextLeft, nameTop, nameSize.width, nameSize.height });
    m_timeLabel->setFrame({ TextLeft, nameTop + nameSize.height + NameToTime, timeSize.width, timeSize.height });
    // The button starts at the margin, so the margin comes off its width to end it at the name's
    // right edge: a name 60 wide gives 45 + 60 - 10 = 95, ending at 105.
    m_userInfoClickButton->setFrame({ EdgeMargin, EdgeMargin, TextLeft + nameSize.width - EdgeMargin, PhotoSide });

    // If the image cannot be found the button gets a zero size.
    const auto replySize = kit::Image::imageNamed(ReplyImage) ? kit::Image::imageNamed(ReplyImage)->size() : kit::Size {};
    m_replyButton->setFrame({ width - EdgeMargin - replySize.width, ReplyTop, replySize.width, replySize.height });

    // An empty text takes no room.
    const auto textSize = m_commentLabel->text().value_or("").empty() ? kit::Size {} : fitted(*m_commentLabel, available);
    const double textTop = m_timeLabel->frame().maxY() + RaceCommentTextGap;
    m_commentLabel->setFrame({ TextLeft, textTop, textSize.width, textSize.height });

    // Lower edge of what has been placed so far. With an empty comment it equals the comment's
    // top, so both gaps remain and a quote starts 16 points below the time.
    double bottom = m_commentLabel->frame().maxY();
    // The same condition by which setComment shows the box, so a hidden box adds no height.
    if (m_comment && m_comment->replyToComment()) {
        // The text is measured inside the insets, 265 - 20 = 245 wide. The box keeps the full 265
        // however short the text is; a text 32 high makes it 52 high.
        const auto quoteSize = fitted(*m_replyToCommentLabel, available - 2 * QuoteInset);
        m_replyToCommentLabel->setFrame({ QuoteInset, QuoteInset, quoteSize.width, quoteSize.height });
        m_replyToContentView->setFrame({ TextLeft, bottom + RaceCommentTextGap, available, quoteSize.height + 2 * QuoteInset });
        bottom = m_replyToContentView->frame().maxY();
    }
    // Runs from the text's left edge to the screen's right edge, with no margin on the right.
    m_lineView->setFrame({ TextLeft, bottom + RaceCommentTextGap, width - TextLeft, RaceCommentHairlineHeight });
}

// Measures by really placing the views, so it moves their frames as well. If the text ends at 60
// and there is no quote, the line lies at 68 and the height is 68.5.
double RaceCommentTableViewCell::getCellHeight()
{
    doLayout();
    return m_lineView->frame().maxY();
}

void RaceCommentTableViewCell::layoutSubviews()
{
    // The base class goes first, so the frames set by doLayout are the ones that stand.
    kit::TableViewCell::layoutSubviews();
    doLayout();
}

void RaceCommentTableViewCell::replyClick(kit::Control*)
{
    // When the gate refuses, the delegate hears nothing. The tap on the author below has no such
    // gate.
    if (!AccountGates::loginGate())
        return;
    if (auto delegate = m_delegate.lock())
        delegate->raceCommentTableViewCellReplyButtonClicked(*this);
}

void RaceCommentTableViewCell::userInfoClickButtonClick(kit::Control*)
{
    // A delegate that is already gone makes the tap do nothing.
    if (auto delegate = m_delegate.lock())
        delegate->raceCommentTableViewCellUserInfoClickButtonButtonClicked(*this);
}
