/*
 * Builds a search bar from two overlapping layers: a white box with a type button and text field,
 * and a cover showing a magnifier with the query or a prompt. Starting to edit focuses the field,
 * copies the stored query into it and fades the cover out; finishing fades the cover back in. The
 * cover's content is centred by layout and slides to the left edge and back along with the fades.
 */
#include "ui/SearchBarView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/HNTextField.h"
#include "ui/ImageViewAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/ViewPosition.h"

#include <algorithm>

namespace {

constexpr double FieldHeight = 30;
constexpr double CornerRadius = 3;
constexpr double CoverInset = 9;
constexpr double FieldInset = 10;
constexpr double TypeButtonWidth = 46;
constexpr double TriangleX = 38;
constexpr double TextFieldTop = 5;
constexpr double TextFieldHeight = 20;
constexpr double TextInset = 10;
constexpr double TextFontSize = 12;
constexpr double TypeFontSize = 13;
constexpr double LabelFontSize = 12;
constexpr double MagnifierGap = 7;
constexpr double SearchBarQueryMargin = 10;
constexpr double SearchBarAnimationDuration = 0.25;
constexpr const char* CoverColor = "115640";

}

SearchBarView::SearchBarView(const kit::Rect& frame)
    : kit::View(frame)
    , m_textField(std::make_shared<HNTextField>(kit::Rect {}))
    , m_searchTypeButton(std::make_shared<LargeClickZoneButton>())
    , m_iconImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("triangle")))
    , m_searchImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("search_image")))
    , m_searchLabel(std::make_shared<kit::Label>())
{
    setBackgroundColor(ColorAdditional::backgoundDeepGreenColor());

    m_bgView->setBackgroundColor(kit::Color::whiteColor());
    m_bgView->layer().setCornerRadius(CornerRadius);
    m_bgView->setClipsToBounds(true);
    addSubview(m_bgView);

    m_textField->setTextColor(ColorAdditional::textBlackColor());
    // Both insets are the same, so the text keeps its place when editing begins.
    m_textField->setTextEdgeInsets({ 0, TextInset, 0, 0 });
    m_textField->setEditingTextEdgeInsets({ 0, TextInset, 0, 0 });
    m_textField->setFont(FontAdditional::defaultFontWithSize(TextFontSize));
    m_textField->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    m_textField->setReturnKeyType(kit::ReturnKeyType::Search);
    m_textField->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    m_textField->setPlaceholder(kit::localizedString("search"));
    m_bgView->addSubview(m_textField);

    m_searchTypeButton->setTitleColor(ColorAdditional::textBlackColor(), kit::ControlStateNormal);
    m_searchTypeButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(TypeFontSize));
    m_bgView->addSubview(m_searchTypeButton);
    // Added after the type button, whose area it overlaps, so that it is drawn on top.
    m_bgView->addSubview(m_iconImageView);

    m_coverView->setBackgroundColor(kit::Color::colorWithHexRGB(CoverColor));
    m_coverView->layer().setCornerRadius(CornerRadius);
    m_coverView->setClipsToBounds(true);
    m_coverView->setUserInteractionEnabled(true);
    // Added after the white box, so it lies above the field until editing fades it out.
    addSubview(m_coverView);

    m_searchLabel->setText(kit::localizedString("search"));
    m_searchLabel->setTextColor(kit::Color::whiteColor());
    m_searchLabel->setFont(FontAdditional::defaultFontWithSize(LabelFontSize));
    m_imageContentView->addSubview(m_searchImageView);
    m_imageContentView->addSubview(m_searchLabel);
    m_coverView->addSubview(m_imageContentView);
}

// Relies on the frames from the last layout and uses the same centring as layoutSubviews, so the
// cover's content slides back to where layout would put it.
double SearchBarView::centredContentX() const
{
    return (m_coverView->frame().width() - m_imageContentView->frame().width()) / 2;
}

void SearchBarView::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    double top = (frame().height() - FieldHeight) / 2;
    // The cover is one point wider than the white box on each side, so no white edge shows around
    // it: a bar 320 wide gives a cover of 302 and a box of 300.
    m_coverView->setFrame({ CoverInset, top, width - 2 * CoverInset, FieldHeight });
    m_bgView->setFrame({ FieldInset, top, width - 2 * FieldInset, FieldHeight });

    m_searchTypeButton->setFrame({ 0, 0, TypeButtonWidth, FieldHeight });
    kit::Size triangle = ImageViewAdditional::imageSize(*m_iconImageView);
    m_iconImageView->setFrame({ TriangleX, (FieldHeight - triangle.height) / 2, triangle.width, triangle.height });
    // The field takes the box's width after the type button: 300 - 46 = 254 in a bar 320 wide.
    m_textField->setFrame({ TypeButtonWidth, TextFieldTop, (width - 2 * FieldInset) - TypeButtonWidth, TextFieldHeight });

    kit::Size magnifier = ImageViewAdditional::imageSize(*m_searchImageView);
    // The label is measured without a limit first and then narrowed. With a cover of 302 and a
    // magnifier 12 wide, it may take 302 - 20 - 12 - 7 = 263; the inner maximum keeps that limit
    // from going negative in a very narrow bar.
    kit::Size label = m_searchLabel->sizeThatFits({});
    // A long query is cut at the cover's edges.
    label.width = std::min(label.width, std::max(0.0, m_coverView->frame().width() - 2 * SearchBarQueryMargin - magnifier.width - MagnifierGap));
    double contentWidth = magnifier.width + MagnifierGap + label.width;
    // Magnifier, gap and label are centred as one group: 12 + 7 + 30 = 49 wide in a cover of 302
    // starts at 126.5.
    m_imageContentView->setFrame({ (m_coverView->frame().width() - contentWidth) / 2, 0, contentWidth, FieldHeight });
    m_searchImageView->setFrame({ 0, (FieldHeight - magnifier.height) / 2, magnifier.width, magnifier.height });
    m_searchLabel->setFrame({ magnifier.width + MagnifierGap, (FieldHeight - label.height) / 2, label.width, label.height });
}

void SearchBarView::setQuery(std::optional<std::string> query)
{
    m_query = std::move(query);
    // Only a missing query brings back the prompt; an empty string is shown as it is. The new text
    // changes the label's width, so the group has to be centred again by a layout.
    m_searchLabel->setText(m_query ? *m_query : kit::localizedString("search"));
    setNeedsLayout();
}

void SearchBarView::startEditingAnimation()
{
    m_textField->becomeFirstResponder();
    // Replaces whatever the field held before with the stored query, or with nothing when there is
    // none.
    m_textField->setText(m_query.value_or(""));
    kit::View::animate(
        SearchBarAnimationDuration,
        [this] {
            m_coverView->setAlpha(0);
            m_searchImageView->setAlpha(0);
            m_searchLabel->setAlpha(0);
            ViewPosition::moveOriginToPointX(*m_imageContentView, 0);
        },
        // Not when the cover comes back before the fade has ended.
        [cover = m_coverView](bool finished) {
            // The completion holds the cover itself and not the bar, so it does not need the bar
            // to be alive.
            if (finished)
                cover->setHidden(true);
        });
}

void SearchBarView::finishEditingAnimation()
{
    // A completed start animation leaves the cover hidden, so it must be unhidden first or the
    // fade-in would not be seen.
    m_coverView->setHidden(false);
    kit::View::animate(SearchBarAnimationDuration, [this] {
        m_coverView->setAlpha(1);
        m_searchImageView->setAlpha(1);
        m_searchLabel->setAlpha(1);
        ViewPosition::moveOriginToPointX(*m_imageContentView, centredContentX());
    });
}
