/*
 * Builds and styles the bar's subviews once in the constructor and places them by hand in
 * layoutSubviews. The setters keep a value and push it to the subview that shows it. A new count
 * also asks for a layout, because its label is sized from its text and placed from the right edge.
 */
#include "races/RaceFilterBottomView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <string>

namespace {

constexpr double FontSize = 14;
constexpr double ImageLeft = 10;
constexpr double LabelGap = 7;
constexpr double AreaTrailing = 20;
constexpr double CountRight = 10;
constexpr double RaceFilterBottomLineHeight = 0.5;

}

RaceFilterBottomView::RaceFilterBottomView()
    : m_selectView(std::make_shared<kit::View>())
    , m_imageButton(std::make_shared<kit::Button>())
    , m_allLabel(std::make_shared<kit::Label>())
    , m_hideCountLabel(std::make_shared<kit::Label>())
    , m_lineView(std::make_shared<kit::View>())
{
    setBackgroundColor(kit::Color::whiteColor());
    m_imageButton->setImage(kit::Image::imageNamed("filter_select_normal"), kit::ControlStateNormal);
    m_imageButton->setImage(kit::Image::imageNamed("filter_select_click"), kit::ControlStateSelected);
    // The check takes no touches itself, so a tap on it goes to the select view, just like a tap
    // on the label or the space around it.
    m_imageButton->setUserInteractionEnabled(false);
    m_allLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_allLabel->setTextColor(ColorAdditional::textBlackColor());
    m_allLabel->setText(kit::localizedString("select_all"));
    m_hideCountLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_hideCountLabel->setTextColor(ColorAdditional::textBlackColor());
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_selectView->setUserInteractionEnabled(true);
    m_selectView->addSubview(m_imageButton);
    m_selectView->addSubview(m_allLabel);
    addSubview(m_selectView);
    addSubview(m_hideCountLabel);
    addSubview(m_lineView);
}

void RaceFilterBottomView::setIsSelected(bool isSelected)
{
    m_isSelected = isSelected;
    m_imageButton->setSelected(isSelected);
}

void RaceFilterBottomView::setHideCount(int64_t hideCount)
{
    m_hideCount = hideCount;
    const std::string digits = std::to_string(hideCount);
    const std::string text = kit::format(kit::localizedString("hide_race_count"), { digits });
    const kit::TextAttributes plain { FontAdditional::defaultFontWithSize(FontSize), ColorAdditional::textBlackColor() };
    const kit::TextAttributes number { FontAdditional::defaultBoldFontWithSize(FontSize), ColorAdditional::textRedColor() };
    kit::AttributedString attributed;
    // The number is looked up in the finished text, so a translation may put it at any position.
    // With 12 hidden and a text such as "Hidden 12 matches", the position is 7: "Hidden " is
    // plain, "12" is bold red and " matches" is plain.
    const auto at = text.find(digits);
    // A localized text that does not contain the number is shown whole in the plain style.
    if (at == std::string::npos) {
        attributed.append(text, plain);
    } else {
        if (at > 0)
            attributed.append(text.substr(0, at), plain);
        attributed.append(digits, number);
        if (at + digits.size() < text.size())
            attributed.append(text.substr(at + digits.size()), plain);
    }
    m_hideCountLabel->setAttributedText(attributed);
    setNeedsLayout();
}

void RaceFilterBottomView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    const kit::Size image = m_imageButton->sizeThatFits({});
    const kit::Size label = m_allLabel->sizeThatFits({});
    // The tappable area has the bar's full height and runs past the label. With a check 20 wide
    // and a label 30 wide it is 20 + 7 + 30 + 20 = 77 wide, while the label ends at 10 + 20 + 7 +
    // 30 = 67.
    m_selectView->setFrame({ 0, 0, image.width + LabelGap + label.width + AreaTrailing, height });
    m_imageButton->setFrame({ ImageLeft, (height - image.height) / 2, image.width, image.height });
    m_allLabel->setFrame({ ImageLeft + image.width + LabelGap, (height - label.height) / 2, label.width, label.height });
    const kit::Size count = m_hideCountLabel->sizeThatFits({});
    // The right edge is fixed, so a longer count grows to the left.
    m_hideCountLabel->setFrame({ width - CountRight - count.width, (height - count.height) / 2, count.width, count.height });
    m_lineView->setFrame({ 0, 0, width, RaceFilterBottomLineHeight });
}
