/*
 * Lays out a bottom sheet with a head bar above a content view and reports how the user leaves it.
 * Both constructors run build, which creates the head bar once; the content view comes later
 * through setChooseView and may be absent. Its frame size determines the sheet's height in
 * contentFrame, and layoutSubviews places everything from that result. The two buttons close the
 * sheet but tell the delegate at different moments.
 */
#include "ui/PresentChooseView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <algorithm>

namespace {

constexpr double HeadHeight = 44;
constexpr double MaximumHeightShare = 0.85;
constexpr const char* HeadColor = "F4F4F4";
constexpr double TitleFontSize = 18;
constexpr double PresentChooseButtonFontSize = 14;
constexpr double SideInset = 10;
constexpr double CancelWidth = 49;
constexpr double DoneWidth = 40;
constexpr double DoneFromRight = 50;
constexpr double ButtonHeight = 21;
constexpr double TitleInset = 20;
constexpr double TitleHeight = 20;

}

PresentChooseView::PresentChooseView()
{
    build();
}

PresentChooseView::PresentChooseView(const kit::Rect& frame)
    : BasePresentView(frame)
{
    build();
}

void PresentChooseView::build()
{
    auto background = kit::Image::imageNamed("content_bg");
    // The caps keep the top and bottom point of the picture unstretched. Without the picture the
    // view has no image and shows just the background colour set below.
    m_headView = std::make_shared<kit::ImageView>(background ? background->resizableImageWithCapInsets({ 1, 0, 1, 0 }, kit::Image::ResizingMode::Stretch) : nullptr);
    m_headView->setContentMode(kit::ContentMode::ScaleToFill);
    // Both buttons are inside this image view, so taps reach them only while it accepts touches.
    m_headView->setUserInteractionEnabled(true);
    m_headView->setBackgroundColor(kit::Color::colorWithHexRGB(HeadColor));
    contentView().addSubview(m_headView);

    m_titleLabel = std::make_shared<kit::Label>();
    m_titleLabel->setBackgroundColor(kit::Color::clearColor());
    m_titleLabel->setTextAlignment(kit::TextAlignment::Center);
    m_titleLabel->setTextColor(ColorAdditional::textGreenColor());
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(TitleFontSize));
    m_headView->addSubview(m_titleLabel);

    m_leftButton = std::make_shared<kit::Button>();
    m_leftButton->setTitle(kit::localizedString("cancel"), kit::ControlStateNormal);
    m_leftButton->setTitleColor(ColorAdditional::textGrayColor(), kit::ControlStateNormal);
    m_leftButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(PresentChooseButtonFontSize));
    // The buttons belong to this sheet, so the actions never outlive it.
    m_leftButton->addTarget(this, KIT_ACTION(&PresentChooseView::leftButtonAction), kit::ControlEventTouchUpInside);
    m_headView->addSubview(m_leftButton);

    m_rightButton = std::make_shared<kit::Button>();
    m_rightButton->setTitle(kit::localizedString("done"), kit::ControlStateNormal);
    m_rightButton->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateNormal);
    m_rightButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(PresentChooseButtonFontSize));
    m_rightButton->addTarget(this, KIT_ACTION(&PresentChooseView::rightButtonAction), kit::ControlEventTouchUpInside);
    m_headView->addSubview(m_rightButton);
}

void PresentChooseView::setChooseView(std::shared_ptr<kit::View> view)
{
    if (m_chooseView)
        m_chooseView->removeFromSuperview();
    m_chooseView = std::move(view);
    if (m_chooseView) {
        m_chooseView->setBackgroundColor(kit::Color::whiteColor());
        contentView().addSubview(m_chooseView);
    }
    // The sheet's height depends on the content view, so the head bar and content have to be
    // placed again.
    setNeedsLayout();
}

double PresentChooseView::headViewHeight() const
{
    return HeadHeight;
}

kit::Size PresentChooseView::chooseViewSize() const
{
    return m_chooseView ? m_chooseView->frame().size : kit::Size {};
}

kit::Rect PresentChooseView::contentFrame() const
{
    // In a popup 600 high the limit is 510. Content 216 high needs 216 + 44 = 260, so the sheet
    // starts at y 340; content 500 high would need 544 and is held to 510.
    double height = std::min(MaximumHeightShare * frame().height(), chooseViewSize().height + headViewHeight());
    return { 0, frame().height() - height, frame().width(), height };
}

void PresentChooseView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    kit::Rect sheet = contentFrame();
    double width = sheet.width();
    double head = headViewHeight();
    m_headView->setFrame({ 0, 0, width, head });
    if (m_chooseView) {
        double contentWidth = chooseViewSize().width;
        // The content keeps its width and is centred, but its height becomes what the head bar
        // leaves: 510 - 44 = 466 for a sheet at the limit. Since chooseViewSize reads this frame,
        // another pass in the same popup adds up to 510 again.
        m_chooseView->setFrame({ (width - contentWidth) / 2, head, contentWidth, sheet.height() - head });
    }
    m_leftButton->setFrame({ SideInset, (head - ButtonHeight) / 2, CancelWidth, ButtonHeight });
    // Starting 50 from the right edge and 40 wide, the button ends 10 points from it, the same
    // margin as on the left.
    m_rightButton->setFrame({ width - DoneFromRight, (head - ButtonHeight) / 2, DoneWidth, ButtonHeight });
    double gap = m_rightButton->frame().x() - m_leftButton->frame().maxX();
    // The title is centred on the whole bar, not between the buttons. At width 320 the left button
    // ends at 59 and the right one starts at 270, so the gap is 211, the title 191 wide, and it
    // runs from 64.5 to 255.5.
    m_titleLabel->setFrame({ (width - (gap - TitleInset)) / 2, (head - TitleHeight) / 2, gap - TitleInset, TitleHeight });
}

void PresentChooseView::leftButtonAction(kit::Button*)
{
    // The block runs after the closing animation, so it holds the sheet alive until then. It looks
    // up the delegate only at that point, which means one that has gone by then is skipped.
    auto self = std::static_pointer_cast<PresentChooseView>(sharedView());
    dismissAnimated(true, [self] {
        if (auto delegate = self->m_delegate.lock())
            delegate->presentChooseViewDidCancel(*self);
    });
}

void PresentChooseView::rightButtonAction(kit::Button*)
{
    // The delegate is told first so that it reads the chosen value while the sheet is still up.
    if (auto delegate = m_delegate.lock())
        delegate->presentChooseViewDidChose(*this);
    dismissAnimated(true);
}
