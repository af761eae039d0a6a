/*
 * A form row that makes its button once in the constructor and places icon, field and button by
 * hand each time its frame is set. The button has a fixed size and the field takes the width left
 * over, so a very narrow row shrinks the field first.
 */
#include "signin/VerifyCodeTextInputCell.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double IconLeft = 11;
constexpr double IconGap = 6;
constexpr double IconRightSlack = 4;
constexpr double FieldLeftWithoutIcon = 15;
// Covers both the gap before the button and the margin after it: 20 less the gap of 10 leaves 10
// at the right edge.
constexpr double FieldRightWithoutIcon = 20;
constexpr double VerifyCodeTextInputButtonGap = 10;
constexpr double ButtonWidth = 78;
constexpr double PartHeight = 28;
constexpr double VerifyCodeTextInputCornerRadius = 3;
constexpr double VerifyCodeTextInputFontSize = 12;

}

VerifyCodeTextInputCell::VerifyCodeTextInputCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : TextInputCell(style, std::move(reuseIdentifier))
    , m_getVerifyCodeButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
{
    m_getVerifyCodeButton->setBackgroundColor(kit::Color::colorWithHexRGB(ReadyColor));
    m_getVerifyCodeButton->layer().setCornerRadius(VerifyCodeTextInputCornerRadius);
    m_getVerifyCodeButton->setClipsToBounds(true);
    m_getVerifyCodeButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_getVerifyCodeButton->setTitle(kit::localizedString("get_verify_code"), kit::ControlStateNormal);
    m_getVerifyCodeButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(VerifyCodeTextInputFontSize));
    contentView()->addSubview(m_getVerifyCodeButton);
}

void VerifyCodeTextInputCell::layoutSubviews()
{
    TextInputCell::layoutSubviews();
}

void VerifyCodeTextInputCell::setFrame(const kit::Rect& frame)
{
    // The base goes first, so the frames set below replace any it gives these parts.
    TextInputCell::setFrame(frame);
    // Made in the constructors, so present whenever a frame can be set after construction.
    kit::View* content = contentView();
    if (!content || !m_getVerifyCodeButton)
        return;
    double height = content->bounds().height();
    double width = content->bounds().width();
    double top = (height - PartHeight) / 2;
    kit::ImageView* icon = imageView();
    kit::Rect field;
    if (icon && icon->image()) {
        auto size = icon->image()->size();
        icon->setFrame({ IconLeft, (height - size.height) / 2, size.width, size.height });
        double x = icon->frame().maxX() + IconGap;
        // With a 320 x 44 content view and a 20 x 20 icon, x is 11 + 20 + 6 = 37 and the width 320
        // - 37 - 15 - 10 - 78 = 180. The button then spans 227 to 305, leaving 15 at the right.
        field = { x, top, width - x - (icon->frame().x() + IconRightSlack) - VerifyCodeTextInputButtonGap - ButtonWidth, PartHeight };
    } else {
        field = { FieldLeftWithoutIcon, top, width - FieldLeftWithoutIcon - FieldRightWithoutIcon - ButtonWidth, PartHeight };
    }
    textField().setFrame(field);
    m_getVerifyCodeButton->setFrame({ field.maxX() + VerifyCodeTextInputButtonGap, top, ButtonWidth, PartHeight });
}
