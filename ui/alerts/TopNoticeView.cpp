/*
 * Builds the strip once in the constructor, then shows and hides it by moving it between
 * contentFrame() and one overlay height above the top. A new text changes only the label;
 * contentFrame() measures that label for the strip's height, and layoutSubviews() places icon and
 * text within the same width. Presenting goes through preparePresent(), which attaches the view
 * and parks the strip; dismissing ends in finishDismissal().
 */
#include "ui/alerts/TopNoticeView.h"

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/ViewPosition.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* IconName = "top_present_icon";
constexpr const char* StripColor = "3196D2";
constexpr double TopNoticeTextFontSize = 12;
constexpr double StatusBarHeight = 20;
// Space above and below the text, together.
constexpr double TextVerticalSpace = 26;
// The status bar plus the upper half of TextVerticalSpace: 20 + 26 / 2 = 33.
constexpr double TextTop = 33;
constexpr double TopNoticeNarrowMargin = 5.0;
constexpr double TopNoticeWideMargin = 7.5;
constexpr double Unlimited = std::numeric_limits<double>::max();

}

TopNoticeView::TopNoticeView()
{
    glassColorView().setHidden(true);
    setBackgroundColor(kit::Color::clearColor());
    // Touches go through the whole banner to the app below.
    setUserInteractionEnabled(false);
    setIsTapToDismiss(false);

    auto& strip = contentView();
    strip.setBackgroundColor(kit::Color::colorWithHexRGB(StripColor));
    strip.setAlpha(StripAlpha);

    m_iconImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(IconName));
    strip.addSubview(m_iconImageView);

    m_infoLabel = std::make_shared<kit::Label>();
    m_infoLabel->setBackgroundColor(kit::Color::clearColor());
    m_infoLabel->setNumberOfLines(0);
    m_infoLabel->setTextColor(kit::Color::whiteColor());
    m_infoLabel->setFont(FontAdditional::defaultFontWithSize(TopNoticeTextFontSize));
    strip.addSubview(m_infoLabel);
}

// The strip's target frame is measured from the label when presenting, so the text has to be set
// before that.
void TopNoticeView::setInfoString(std::string infoString)
{
    m_infoString = std::move(infoString);
    m_infoLabel->setText(m_infoString);
    setNeedsLayout();
}

double TopNoticeView::margin()
{
    return ScreenSize::isShort() ? TopNoticeNarrowMargin : TopNoticeWideMargin;
}

double TopNoticeView::iconWidth() const
{
    auto image = m_iconImageView->image();
    return image ? image->size().width : 0;
}

kit::Rect TopNoticeView::contentFrame() const
{
    double width = kit::Screen::mainScreen().bounds().width();
    // Three margins: left of the icon, between icon and text, and right of the text. On a 320
    // point wide screen with margin 5 and a 20 point icon, 320 - 20 - 15 leaves 285 for the text.
    double available = width - iconWidth() - 3 * margin();
    double textHeight = m_infoLabel->sizeThatFits({ available, Unlimited }).height;
    return { 0, 0, width, textHeight + TextVerticalSpace + StatusBarHeight };
}

void TopNoticeView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    auto& strip = contentView();
    double m = margin();
    double icon = iconWidth();
    auto image = m_iconImageView->image();
    double iconHeight = image ? image->size().height : 0;
    double stripHeight = strip.frame().height();
    // Centred in the part below the status bar: a 61 point strip and a 21 point high image give
    // (61 - 20 - 21) / 2 + 20 = 30.
    m_iconImageView->setFrame({ m, (stripHeight - StatusBarHeight - iconHeight) / 2 + StatusBarHeight, icon, icon });

    // Has to match the width used in contentFrame(), or the text would wrap to another height than
    // the strip was sized for.
    double available = strip.frame().width() - icon - 3 * m;
    kit::Size fitting = m_infoLabel->sizeThatFits({ available, Unlimited });
    m_infoLabel->setFrame({ m_iconImageView->frame().maxX() + m, TextTop, std::min(available, fitting.width), fitting.height });
}

void TopNoticeView::preparePresent(kit::View* inView)
{
    auto self = sharedView();
    if (inView) {
        inView->addSubview(self);
        setFrame(inView->bounds());
    } else if (auto window = kit::Window::keyWindow()) {
        window->addSubview(self);
    }
    setNeedsLayout();
    // The pending layout runs now, before the strip is moved, so the slide starts from a laid-out
    // strip.
    layoutIfNeeded();
    ViewPosition::moveOriginToPointY(contentView(), -frame().height());
}

void TopNoticeView::presentAnimated(bool animated, Handler animation, Handler completion, kit::View* inView)
{
    preparePresent(inView);
    setIsPresented(true);
    if (!animated) {
        // An animated dismissal leaves the alpha at 0.
        contentView().setAlpha(StripAlpha);
        contentView().setFrame(contentFrame());
        if (completion)
            completion();
        return;
    }
    setBackgroundColor(kit::Color::clearColor());
    kit::View::animate(
        AnimationDuration,
        [this, animation = std::move(animation)] {
            contentView().setFrame(contentFrame());
            contentView().setAlpha(StripAlpha);
            if (animation)
                animation();
        },
        [self = sharedView(), completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void TopNoticeView::dismissAnimated(bool animated, Handler animation, Handler completion)
{
    setIsPresented(false);
    if (!animated) {
        if (completion)
            completion();
        finishDismissal();
        return;
    }
    // Held by the completion below, so the banner outlives the slide even if its owner lets go of
    // it.
    auto self = std::static_pointer_cast<TopNoticeView>(sharedView());
    kit::View::animate(
        AnimationDuration,
        [this, animation = std::move(animation)] {
            ViewPosition::moveOriginToPointY(contentView(), -frame().height());
            contentView().setAlpha(0);
            if (animation)
                animation();
        },
        [self, completion = std::move(completion)](bool) {
            if (completion)
                completion();
            // Set again because the caller's completion has just run and may have moved or shown
            // the strip.
            ViewPosition::moveOriginToPointY(self->contentView(), -self->frame().height());
            self->contentView().setAlpha(0);
            self->finishDismissal();
        });
}
