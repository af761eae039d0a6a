/*
 * Styles, measures and centres the row's text on each layout, after the base class has placed the
 * content view.
 */
#include "profile/TextCenterTableViewCell.h"

#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

namespace {

constexpr double TextCenterFontSize = 13;

}

void TextCenterTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    kit::Label* text = textLabel();
    // Set before sizeThatFits, because the measured size depends on the font.
    text->setFont(FontAdditional::defaultFontWithSize(TextCenterFontSize));
    text->setTextColor(ColorAdditional::textBlackColor());
    kit::Rect content = contentView()->frame();
    kit::Size size = text->sizeThatFits({});
    text->setFrame({ (content.width() - size.width) / 2, (content.height() - size.height) / 2, size.width, size.height });
}
