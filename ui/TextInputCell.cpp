/*
 * Lays out a form row with an optional icon and a text field whose left edge depends on that icon.
 * Setting the frame and a layout pass both end in placeParts, so the two parts are measured again
 * whenever the row is resized or laid out.
 */
#include "ui/TextInputCell.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TextField.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TextInputFontSize = 15;
constexpr double TextInputIconLeft = 11;
constexpr double IconGap = 6;
constexpr double TextInputFieldInset = 15;
constexpr double FieldRightWithIcon = 11;
constexpr double TextInputFieldHeight = 28;

}

TextInputCell::TextInputCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
    , m_textField(std::make_shared<kit::TextField>())
{
    setBackgroundColor(kit::Color::clearColor());
    textLabel()->setFont(FontAdditional::defaultFontWithSize(TextInputFontSize));
    textLabel()->setTextColor(ColorAdditional::textGrayColor());
    m_textField->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    m_textField->setTextColor(ColorAdditional::textBlackColor());
    m_textField->setFont(FontAdditional::defaultFontWithSize(TextInputFontSize));
    contentView()->addSubview(m_textField);
    contentView()->setUserInteractionEnabled(true);
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    // The recognizer belongs to this row's content view, so the action never outlives the row.
    tap->addTarget(this, KIT_ACTION(&TextInputCell::handleTap));
    contentView()->addGestureRecognizer(tap);
}

void TextInputCell::handleTap(kit::GestureRecognizer*)
{
}

void TextInputCell::setFrame(const kit::Rect& frame)
{
    kit::TableViewCell::setFrame(frame);
    placeParts();
}

void TextInputCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // Goes back through setFrame with the unchanged frame, so the icon and the field are placed
    // after the base's layout and an icon set since the last pass is taken into account.
    setFrame(frame());
}

void TextInputCell::placeParts()
{
    // Made in the base's constructor, so present whenever a frame can be set on this row.
    kit::View* content = contentView();
    if (!content || !m_textField)
        return;
    double height = content->bounds().height();
    double width = content->frame().width();
    kit::ImageView* icon = imageView();
    kit::Size iconSize = icon->image() ? icon->image()->size() : kit::Size {};
    icon->setFrame({ TextInputIconLeft, (height - iconSize.height) / 2, iconSize.width, iconSize.height });
    // Without an icon the field has equal insets: in a row 320 wide it starts at 15 and is 290
    // wide.
    if (!icon->image()) {
        m_textField->setFrame({ TextInputFieldInset, (height - TextInputFieldHeight) / 2, width - 2 * TextInputFieldInset, TextInputFieldHeight });
        return;
    }
    // An icon 20 wide in a row 320 wide puts the field at 11 + 20 + 6 = 37, with 320 - 37 - 11 =
    // 272 points left for it.
    double x = TextInputIconLeft + iconSize.width + IconGap;
    m_textField->setFrame({ x, (height - TextInputFieldHeight) / 2, width - x - FieldRightWithIcon, TextInputFieldHeight });
}
