/*
 * Draws a strip with a thin line along its top and a bordered box that holds an icon with a text
 * beside it. The constructor makes and styles the subviews once, and each layout pass places them
 * from the current bounds. The order within that pass matters: the icon and the text are centred
 * by the box's height, and the text starts from the icon's right edge.
 */
#include "community/PostCommentsView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double BoxLeft = 10;
constexpr double BoxTop = 7;
constexpr double BoxCornerRadius = 4;
constexpr double BoxBorderWidth = 0.5;
constexpr const char* BoxBorderColor = "D1D6D9";
constexpr double IconLeft = 10;
constexpr double IconToWord = 10;
constexpr double WordFontSize = 12;
constexpr double LineHeight = 0.5;
constexpr const char* IconImage = "pencli";
constexpr const char* WordKey = "post_comments";

}

PostCommentsView::PostCommentsView(const kit::Rect& frame)
    : kit::View(frame)
    , m_iconImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed(IconImage)))
    , m_wordLabel(std::make_shared<kit::Label>())
    , m_contentView(std::make_shared<kit::View>())
    , m_lineView(std::make_shared<kit::View>())
{
    setBackgroundColor(ColorAdditional::backgroundLightGrayColor());

    m_contentView->setBackgroundColor(kit::Color::whiteColor());
    m_contentView->layer().setCornerRadius(BoxCornerRadius);
    m_contentView->layer().setBorderWidth(BoxBorderWidth);
    m_contentView->layer().setBorderColor(kit::Color::colorWithHexRGB(BoxBorderColor));
    m_contentView->setUserInteractionEnabled(true);
    addSubview(m_contentView);

    m_contentView->addSubview(m_iconImageView);
    m_wordLabel->setFont(FontAdditional::defaultFontWithSize(WordFontSize));
    m_wordLabel->setTextColor(ColorAdditional::textGrayColor());
    m_wordLabel->setText(kit::localizedString(WordKey));
    m_contentView->addSubview(m_wordLabel);

    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_lineView);
}

PostCommentsView::~PostCommentsView() = default;

void PostCommentsView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const auto size = bounds().size;
    // The margins count on both sides, so a bar of 320 by 50 holds a box of 300 by 36.
    m_contentView->setFrame({ BoxLeft, BoxTop, size.width - 2 * BoxLeft, size.height - 2 * BoxTop });
    const double boxHeight = m_contentView->bounds().size.height;

    // A missing image counts as zero size, so the text then starts at 10 + 0 + 10 = 20 from the
    // box's left edge.
    const auto iconSize = m_iconImageView->image() ? m_iconImageView->image()->size() : kit::Size {};
    // In box coordinates, at the image's own size: an icon 16 high in a box 36 high sits at y =
    // 10.
    m_iconImageView->setFrame({ IconLeft, (boxHeight - iconSize.height) / 2, iconSize.width, iconSize.height });
    constexpr double Unbounded = std::numeric_limits<double>::max();
    // Measured without limits, so the label gets the full size of its text and a long translation
    // is not narrowed to the box.
    const auto wordSize = m_wordLabel->sizeThatFits({ Unbounded, Unbounded });
    m_wordLabel->setFrame({ m_iconImageView->frame().maxX() + IconToWord, (boxHeight - wordSize.height) / 2, wordSize.width, wordSize.height });

    // Placed in the strip's own coordinates, so it runs the full width, past the margins of the
    // box.
    m_lineView->setFrame({ 0, 0, size.width, LineHeight });
}
