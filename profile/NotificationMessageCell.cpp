/*
 * Turns a prepared NotificationMessageContent into a table row. The constructor builds the
 * subviews once, setContent refills them for each message, and doLayout measures the labels'
 * present texts and places everything from the results. Since positions and height depend on those
 * texts, setContent has to run before getCellHeight gives a height that fits the message. Height
 * and visible layout both come from doLayout, so they cannot drift apart.
 */
#include "profile/NotificationMessageCell.h"

#include "kit/images/ImageLoader.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "profile/NotificationMessageContent.h"
#include "ui/ColorAdditional.h"
#include "ui/DisplayText.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double EdgeMargin = 10;
constexpr double IconSide = 25;
// Just under half of IconSide (12.5), which makes the square picture look round; change the two
// together.
constexpr double IconCornerRadius = 12;
constexpr double NotificationMessageHairlineHeight = 0.5;
constexpr double NotificationMessageTitleFontSize = 12;
constexpr double TimeFontSize = 10;
constexpr double NotificationMessageTextFontSize = 12;
// The text ends in "…" past this many lines; the service's texts take one or two.
constexpr int NotificationMessageMaximumTextLines = 4;
constexpr const char* TitleColor = "4B9DEB";
constexpr const char* ServiceIcon = "default_kx_icon";

// Passed to sizeThatFits as a limit that never binds, so a label reports its natural size.
constexpr double Unbounded = std::numeric_limits<double>::max();

std::shared_ptr<kit::Label> makeMessageLabel(double fontSize, const kit::Color& color, int lines)
{
    auto label = std::make_shared<kit::Label>();
    label->setFont(FontAdditional::defaultFontWithSize(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

}

NotificationMessageCell::NotificationMessageCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_photoImageView(std::make_shared<kit::ImageView>())
    , m_titleLabel(makeMessageLabel(NotificationMessageTitleFontSize, kit::Color::colorWithHexRGB(TitleColor), 1))
    , m_timeLabel(makeMessageLabel(TimeFontSize, ColorAdditional::textGrayColor(), 1))
    , m_detailLabel(makeMessageLabel(NotificationMessageTextFontSize, ColorAdditional::textBlackColor(), NotificationMessageMaximumTextLines))
    , m_lineView(std::make_shared<kit::View>())
{
    m_photoImageView->layer().setCornerRadius(IconCornerRadius);
    // The corner radius shapes the picture only when the layer also clips to its bounds.
    m_photoImageView->layer().setMasksToBounds(true);
    auto* content = contentView();
    content->addSubview(m_photoImageView);
    content->addSubview(m_titleLabel);
    content->addSubview(m_timeLabel);
    content->addSubview(m_detailLabel);
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    // The hairline belongs to the cell itself while the other views sit in the content view, yet
    // doLayout computes all frames in one coordinate system, so it relies on both having the same
    // origin.
    addSubview(m_lineView);
}

NotificationMessageCell::~NotificationMessageCell() = default;

void NotificationMessageCell::setContent(const NotificationMessageContent& content)
{
    if (content.icon == NotificationMessageContent::Icon::FollowerPhoto)
        ImageViewAdditional::setAvatarWithURL(m_photoImageView, content.photo);
    else {
        // A pending load of a follower's photo must not replace the service's picture later.
        kit::ImageLoader::shared().cancelCurrentImageLoad(*m_photoImageView);
        m_photoImageView->setImage(kit::Image::imageNamed(ServiceIcon));
    }
    m_titleLabel->setText(content.title);
    m_timeLabel->setText(content.time);
    m_detailLabel->setText(content.text);
}

void NotificationMessageCell::doLayout()
{
    // The screen's width, not the cell's own, so the height can be worked out before the row has
    // been given a size.
    const double width = kit::Screen::mainScreen().bounds().size.width;
    m_photoImageView->setFrame({ EdgeMargin, EdgeMargin, IconSide, IconSide });
    // Title and time are centred on this line: 10 + 12.5 = 22.5, so a label 14 high starts at
    // 15.5.
    const double iconMiddle = EdgeMargin + IconSide / 2;

    const auto time = m_timeLabel->sizeThatFits({ Unbounded, Unbounded });
    m_timeLabel->setFrame({ width - EdgeMargin - time.width, iconMiddle - time.height / 2, time.width, time.height });

    const double left = EdgeMargin + IconSide + EdgeMargin;
    const auto title = m_titleLabel->sizeThatFits({ Unbounded, Unbounded });
    m_titleLabel->setFrame({ left, iconMiddle - title.height / 2, title.width, title.height });

    // On a screen 320 wide, left is 45 and the text may take 320 - 10 - 45 = 265.
    const double available = width - EdgeMargin - left;
    const auto text = m_detailLabel->sizeThatFits({ available, Unbounded });
    const double textTop = EdgeMargin + IconSide + EdgeMargin;
    m_detailLabel->setFrame({ left, textTop, std::min(text.width, available), text.height });

    // Must come last, as it reads the frame just given to the text. A text 14 high starts at 45
    // and ends at 59, so the line sits at 69 and the row ends at 69.5.
    m_lineView->setFrame({ left, m_detailLabel->frame().maxY() + EdgeMargin, width - left, NotificationMessageHairlineHeight });
}

double NotificationMessageCell::getCellHeight()
{
    doLayout();
    return m_lineView->frame().maxY();
}

void NotificationMessageCell::layoutSubviews()
{
    // The base class lays out first, so the frames set by doLayout are the ones that remain.
    kit::TableViewCell::layoutSubviews();
    doLayout();
}
