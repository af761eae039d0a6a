/*
 * Builds a fixed-width card and stacks its parts from top to bottom, so that its height follows
 * from their contents. The constructors create the parts with default texts and images, the
 * setters replace these, and doLayout measures the result. contentFrame runs that layout to learn
 * the height and centres the card in the popup; layoutSubviews runs it again after the base's own
 * layout.
 */
#include "ui/TipsPresentView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/FontAdditional.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"

namespace {

constexpr double CardWidth = 250;
constexpr double CardCornerRadius = 5;
constexpr double CloseInset = 10;
constexpr double IconTop = 40;
constexpr double PartGap = 18;
constexpr double ButtonSideInset = 10;
constexpr double TipsPresentButtonHeight = 44;
constexpr double ButtonCornerRadius = 3;
constexpr double CardBottomInset = 10;
constexpr double TipsPresentButtonFontSize = 15;
constexpr double TipsPresentTitleFontSize = 18;
constexpr double DetailFontSize = 12;
constexpr const char* ButtonColor = "0D9558";

}

TipsPresentView::TipsPresentView()
{
    build();
}

TipsPresentView::TipsPresentView(const kit::Rect& frame)
    : BasePresentView(frame)
{
    build();
}

// Shared by both constructors. The texts, colours and images set here go straight to the parts, so
// the stored values stay empty until an owner calls a setter.
void TipsPresentView::build()
{
    auto& card = contentView();
    card.setBackgroundColor(kit::Color::whiteColor());
    card.layer().setCornerRadius(CardCornerRadius);
    card.setClipsToBounds(true);

    m_closeButton = std::make_shared<LargeClickZoneButton>(kit::ButtonType::Custom);
    m_closeButton->setImage(kit::Image::imageNamed("final_shot_tips_close"), kit::ControlStateNormal);

    m_iconImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed("final_shot_tips_icon"));
    m_iconImageView->setContentMode(kit::ContentMode::ScaleAspectFill);

    m_bottomButton = std::make_shared<kit::Button>(kit::ButtonType::Custom);
    m_bottomButton->layer().setCornerRadius(ButtonCornerRadius);
    m_bottomButton->setClipsToBounds(true);
    m_bottomButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(TipsPresentButtonFontSize));
    m_bottomButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_bottomButton->setTitle(kit::localizedString("login_imiditely"), kit::ControlStateNormal);
    m_bottomButton->setBackgroundColor(kit::Color::colorWithHexRGB(ButtonColor));

    m_titleLabel = std::make_shared<kit::Label>();
    m_titleLabel->setFont(FontAdditional::defaultBoldFontWithSize(TipsPresentTitleFontSize));
    m_titleLabel->setTextColor(kit::Color::whiteColor());
    m_titleLabel->setTextAlignment(kit::TextAlignment::Center);
    m_titleLabel->setText(kit::localizedString("race_recommend"));

    m_detaiLabel = std::make_shared<kit::Label>();
    m_detaiLabel->setFont(FontAdditional::defaultFontWithSize(DetailFontSize));
    m_detaiLabel->setTextColor(kit::Color::whiteColor());
    m_detaiLabel->setTextAlignment(kit::TextAlignment::Center);
    m_detaiLabel->setText(kit::localizedString("race_recommend_detail_tips"));
    // Zero lifts the line limit, so the wrapped text that doLayout measures is shown in full.
    m_detaiLabel->setNumberOfLines(0);

    card.addSubview(m_closeButton);
    card.addSubview(m_iconImageView);
    card.addSubview(m_bottomButton);
    card.addSubview(m_titleLabel);
    card.addSubview(m_detaiLabel);
}

void TipsPresentView::setContentBGColor(const kit::Color& color)
{
    m_contentBGColor = color;
    contentView().setBackgroundColor(color);
}

void TipsPresentView::setBottomButtonBGColor(const kit::Color& color)
{
    m_bottomButtonBGColor = color;
    m_bottomButton->setBackgroundColor(color);
}

void TipsPresentView::setBottomButtonTitle(const std::string& title)
{
    m_bottomButtonTitle = title;
    m_bottomButton->setTitle(title, kit::ControlStateNormal);
}

void TipsPresentView::setIconImage(std::shared_ptr<const kit::Image> image)
{
    // The pointer is copied into the member first, because the next line moves the argument away.
    m_iconImage = image;
    m_iconImageView->setImage(std::move(image));
}

void TipsPresentView::setTitleString(const std::string& text)
{
    m_titleString = text;
    m_titleLabel->setText(text);
}

void TipsPresentView::setDetailString(const std::string& text)
{
    m_detailString = text;
    m_detaiLabel->setText(text);
}

// Const although it moves the parts: the members are only pointers, and the views they point to
// may change. It works from the fixed card width and not from the card's current frame, so it can
// run before the card has been given one. The order matters, as each part below the icon starts
// from the frame just set on the one above.
void TipsPresentView::doLayout() const
{
    // Without an image the button gets a zero size.
    kit::Size close = m_closeButton->currentImage() ? m_closeButton->currentImage()->size() : kit::Size {};
    m_closeButton->setFrame({ CardWidth - CloseInset - close.width, CloseInset, close.width, close.height });

    kit::Size icon = ImageViewAdditional::imageSize(*m_iconImageView);
    m_iconImageView->setFrame({ (CardWidth - icon.width) / 2, IconTop, icon.width, icon.height });

    kit::Size title = m_titleLabel->sizeThatFits({});
    m_titleLabel->setFrame({ (CardWidth - title.width) / 2, m_iconImageView->frame().maxY() + PartGap, title.width, title.height });

    // Wrapped within the card, so that a long text never runs off its edges.
    kit::Size detail = m_detaiLabel->sizeThatFits({ CardWidth - 2 * ButtonSideInset, 0 });
    m_detaiLabel->setFrame({ (CardWidth - detail.width) / 2, m_titleLabel->frame().maxY() + PartGap, detail.width, detail.height });

    // With an icon 80 high, a title 22 and a detail 30, the icon ends at 120, the title spans 138
    // to 160, the detail 178 to 208 and the button 226 to 270.
    m_bottomButton->setFrame({ ButtonSideInset, m_detaiLabel->frame().maxY() + PartGap, CardWidth - 2 * ButtonSideInset, TipsPresentButtonHeight });
}

double TipsPresentView::getcontentFrameHeight() const
{
    // Laid out afresh on each call, so the height matches the current texts and images; a button
    // ending at 270 gives a card 280 high.
    doLayout();
    return m_bottomButton->frame().maxY() + CardBottomInset;
}

kit::Rect TipsPresentView::contentFrame() const
{
    double height = getcontentFrameHeight();
    // In a popup of 320 by 480, a card 280 high lands at x 35 and y 100.
    return { (frame().width() - CardWidth) / 2, (frame().height() - height) / 2, CardWidth, height };
}

void TipsPresentView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    doLayout();
}
