/*
 * Adds to the comment cell a rounded box that tells which race or news item the comment belongs to
 * and that can be tapped. setMessage() hands the comment to the base class, fills the box's label
 * with the text from ownerInfoText() and requests a new layout. doLayout() lets the base class go
 * first, then puts the box below the comment or its quoted reply, and the separating line below
 * the box. A tap on the box reaches ownerContentViewClick(), which passes the cell on to the
 * delegate.
 */
#include "profile/CommentMessageCell.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/MemberAction.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "service/DateHelpers.h"
#include "service/models/ResComment.h"
#include "service/models/ResLeague.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRace.h"
#include "service/models/ResTeam.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double BoxGap = 10;
constexpr double BoxHeight = 20;
constexpr double BoxBorderWidth = 0.5;
// Half of BoxHeight, which makes the box's short ends half circles; the two belong together.
constexpr double BoxCornerRadius = 10;
constexpr const char* BoxBorderColor = "BBBDC2";
constexpr double BoxInset = 10;
constexpr double BoxRightMargin = 10;
constexpr double LineGap = 8;
constexpr double HairlineHeight = 0.5;
constexpr double LabelFontSize = 10;
// "race_message", the league's short name, " - ", host, " vs ", guest.
constexpr const char* RaceOwnerFormat = "%@%@ - %@ vs %@";
constexpr const char* NewsOwnerFormat = "%@%@";
constexpr const char* PictureNewsOwnerFormat = "%@%@ %@";

std::string nameOf(const std::shared_ptr<ResTeam>& team)
{
    return team ? DisplayText::name(team->name()) : std::string();
}

}

CommentMessageCell::CommentMessageCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : RaceCommentTableViewCell(style, std::move(reuseIdentifier))
    , m_ownerContentView(std::make_shared<kit::View>())
    , m_ownerInfoLabel(std::make_shared<kit::Label>())
    , m_ownerArrowImage(std::make_shared<kit::ImageView>(kit::Image::imageNamed(ArrowImage)))
{
    m_ownerContentView->layer().setBorderWidth(BoxBorderWidth);
    m_ownerContentView->layer().setBorderColor(kit::Color::colorWithHexRGB(BoxBorderColor));
    m_ownerContentView->layer().setCornerRadius(BoxCornerRadius);
    m_ownerContentView->setUserInteractionEnabled(true);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addTarget(this, KIT_ACTION(&CommentMessageCell::ownerContentViewClick));
    m_ownerContentView->addGestureRecognizer(tap);
    contentView()->addSubview(m_ownerContentView);

    m_ownerInfoLabel->setFont(FontAdditional::defaultFontWithSize(LabelFontSize));
    m_ownerInfoLabel->setTextColor(ColorAdditional::textGrayColor());
    m_ownerInfoLabel->setNumberOfLines(1);
    m_ownerContentView->addSubview(m_ownerInfoLabel);
    m_ownerContentView->addSubview(m_ownerArrowImage);
}

CommentMessageCell::~CommentMessageCell() = default;

void CommentMessageCell::setMessage(const ResNotificationMessage& message)
{
    setComment(message.comment());
    m_ownerInfoLabel->setText(ownerInfoText(message));
    // The label's frame depends on its fitted size, so a new text needs a new layout.
    setNeedsLayout();
}

std::string CommentMessageCell::ownerInfoText(const ResNotificationMessage& message)
{
    if (message.type() == ResNotificationMessage::RaceComment) {
        const auto& race = message.race();
        // Combined with nullptr, the conditional yields a temporary, which the const reference
        // keeps alive to the end of the block.
        const auto& league = race ? race->league() : nullptr;
        // League L, host A and guest B give the prefix followed by "L - A vs B". Missing parts
        // become empty strings while the separators stay.
        return kit::format(RaceOwnerFormat,
            { kit::localizedString("race_message"), league ? DisplayText::name(league->shortName()) : std::string(), nameOf(race ? race->host() : nullptr),
                nameOf(race ? race->guest() : nullptr) });
    }
    // Any other type gets an empty label; doLayout() still gives the box its frame.
    if (message.type() != ResNotificationMessage::NewsComment)
        return {};
    const auto& news = message.news();
    // The first text that is not empty wins: the title, then the detail. With neither, or with no
    // news item at all, the post time and the picture phrase stand in.
    const auto title = news ? DisplayText::name(news->title()) : std::string();
    if (!title.empty())
        return kit::format(NewsOwnerFormat, { kit::localizedString("news_message"), title });
    const auto detail = news ? DisplayText::name(news->detail()) : std::string();
    if (!detail.empty())
        return kit::format(NewsOwnerFormat, { kit::localizedString("news_message"), detail });
    return kit::format(PictureNewsOwnerFormat,
        { kit::localizedString("news_message"), DateHelpers::postTimeText(news ? news->addTime() : std::nullopt), kit::localizedString("news_message_only_picture") });
}

void CommentMessageCell::doLayout()
{
    RaceCommentTableViewCell::doLayout();
    const double width = kit::Screen::mainScreen().bounds().size.width;
    const double left = nameLabel()->frame().minX();
    // A quoted reply sits below the comment's text, so the box hangs from the reply when there is
    // one. The check on comment() covers a cell that has none yet.
    const double top = comment() && comment()->replyToComment() ? replyToContentView()->frame().maxY() : commentLabel()->frame().maxY();

    // Two thirds of the room between the name's left edge and the right margin: screen width 320
    // and left 40 give 2 * (320 - 40 - 10) / 3 = 180.
    const double boxWidth = 2 * (width - left - BoxRightMargin) / 3;
    const auto arrowImage = kit::Image::imageNamed(ArrowImage);
    // A missing arrow image counts as zero size and leaves its room to the label.
    const auto arrow = arrowImage ? arrowImage->size() : kit::Size {};
    // A box 180 wide with an arrow 6 wide leaves 180 - 20 - 6 = 154; the lower bound keeps a very
    // narrow box from giving a negative width.
    const double labelLimit = std::max(0.0, boxWidth - 2 * BoxInset - arrow.width);
    const auto label = m_ownerInfoLabel->sizeThatFits({ labelLimit, BoxHeight });

    m_ownerContentView->setFrame({ left, top + BoxGap, boxWidth, BoxHeight });
    // Capped at the limit, the label ends at 10 + 154 = 164 at most, just where the arrow starts
    // (180 - 10 - 6).
    m_ownerInfoLabel->setFrame({ BoxInset, (BoxHeight - label.height) / 2, std::min(label.width, labelLimit), label.height });
    m_ownerArrowImage->setFrame({ boxWidth - BoxInset - arrow.width, (BoxHeight - arrow.height) / 2, arrow.width, arrow.height });
    // Runs from the name's left edge to the screen's right edge, without the box's right margin.
    lineView()->setFrame({ left, m_ownerContentView->frame().maxY() + LineGap, width - left, HairlineHeight });
}

void CommentMessageCell::ownerContentViewClick(kit::TapGestureRecognizer*)
{
    // With no delegate set, the tap has no effect.
    if (auto delegate = this->delegate())
        delegate->commentTableViewCellOwnerInfoClicked(*this);
}
