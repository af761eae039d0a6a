/*
 * Builds a popup card whose parts are placed by hand rather than by constraints. The setters store
 * a text, pass it to its label and ask for a new layout; doLayout then measures the labels and
 * stacks the parts downwards, and the height it returns sizes the panel through contentFrame.
 * Three keyboard handlers share one flag, m_keyboardHidden, which decides whether a notification
 * moves the panel. Moves go through the panel's frame in an animation, while the parts inside keep
 * their places relative to the panel.
 */
#include "signin/ChangeNamePresentView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"

#include <algorithm>

namespace {

constexpr double PanelCornerRadius = 5;
constexpr double Inset = 10;
// This and TitleWidth are tied to PanelWidth: 250 - 10 gives the close button's right edge at 240,
// and 250 - 2 * 10 gives 230 for the title, field and button. Change PanelWidth or Inset and these
// two must follow.
constexpr double CloseRight = 240;
constexpr double TitleWidth = 230;
constexpr double TitleBelowClose = 18;
constexpr double TitleBelowError = 10;
constexpr double PartGap = 18;
constexpr double FieldHeight = 36;
constexpr double FieldInset = 5;
constexpr double FieldBorder = 0.5;
constexpr double FieldCornerRadius = 5;
constexpr double SubmitHeight = 44;
constexpr double SubmitCornerRadius = 3;
constexpr double SpinnerSide = 30;
constexpr double SubmitFontSize = 15;
constexpr double TitleFontSize = 15;
constexpr double ErrorFontSize = 13;
constexpr double FieldFontSize = 15;

}

ChangeNamePresentView::ChangeNamePresentView()
    : m_closeButton(std::make_shared<LargeClickZoneButton>(kit::ButtonType::Custom))
    , m_submitButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
    , m_titleLabel(std::make_shared<kit::Label>())
    , m_errorLabel(std::make_shared<kit::Label>())
    , m_textFieldContent(std::make_shared<kit::View>())
    , m_textField(std::make_shared<kit::TextField>())
    , m_indicatorView(std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorView::Style::WhiteLarge))
{
    auto& panel = contentView();
    panel.setBackgroundColor(kit::Color::whiteColor());
    panel.layer().setCornerRadius(PanelCornerRadius);
    panel.setClipsToBounds(true);

    m_closeButton->setImage(kit::Image::imageNamed("final_shot_tips_close"), kit::ControlStateNormal);

    m_submitButton->layer().setCornerRadius(SubmitCornerRadius);
    m_submitButton->setClipsToBounds(true);
    m_submitButton->setTitle(kit::localizedString("submit"), kit::ControlStateNormal);
    m_submitButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_submitButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(SubmitFontSize));
    m_submitButton->setBackgroundColor(kit::Color::colorWithHexRGB(SubmitColor));

    m_titleLabel->setFont(FontAdditional::defaultBoldFontWithSize(TitleFontSize));
    m_titleLabel->setTextColor(ColorAdditional::textBlackColor());
    m_titleLabel->setTextAlignment(kit::TextAlignment::Left);
    m_titleLabel->setNumberOfLines(0);

    m_errorLabel->setFont(FontAdditional::defaultBoldFontWithSize(ErrorFontSize));
    m_errorLabel->setTextColor(ColorAdditional::textRedColor());
    m_errorLabel->setNumberOfLines(0);

    m_textFieldContent->layer().setBorderWidth(FieldBorder);
    m_textFieldContent->layer().setBorderColor(ColorAdditional::tableViewSeparatorColor());
    m_textFieldContent->layer().setCornerRadius(FieldCornerRadius);
    m_textField->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    m_textField->setTextColor(ColorAdditional::textBlackColor());
    m_textField->setFont(FontAdditional::defaultFontWithSize(FieldFontSize));
    m_textField->setPlaceholder(kit::localizedString("new_user_name"));
    m_textFieldContent->addSubview(m_textField);

    m_indicatorView->setFrame({ 0, 0, SpinnerSide, SpinnerSide });
    m_indicatorView->setHidesWhenStopped(true);

    panel.addSubview(m_closeButton);
    panel.addSubview(m_submitButton);
    panel.addSubview(m_titleLabel);
    panel.addSubview(m_errorLabel);
    panel.addSubview(m_textFieldContent);
    // Added last, so the spinner is drawn over the submit button that it is centred on.
    panel.addSubview(m_indicatorView);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    // The recognizer belongs to this card's panel, so its action never outlives the card.
    tap->addTarget(this, KIT_ACTION(&ChangeNamePresentView::dismissKeyboard));
    panel.addGestureRecognizer(tap);

    // The lambdas hold a plain this. m_keyboardObservations is the last member declared, so it is
    // destroyed first, while the views and the flag that the handlers use still exist.
    m_keyboardObservations.observe(kit::KeyboardWillShowNotification, [this](const kit::Notification& n) { keyboardWillShow(n); });
    m_keyboardObservations.observe(kit::KeyboardWillChangeFrameNotification, [this](const kit::Notification& n) { keyboardWillChange(n); });
    m_keyboardObservations.observe(kit::KeyboardWillHideNotification, [this](const kit::Notification& n) { keyboardWillHide(n); });
}

ChangeNamePresentView::~ChangeNamePresentView() = default;

void ChangeNamePresentView::setUserName(std::string userName)
{
    m_userName = std::move(userName);
    m_titleLabel->setText(kit::format(kit::localizedString("change_name_tips"), { m_userName }));
    setNeedsLayout();
}

void ChangeNamePresentView::setErrorString(std::optional<std::string> error)
{
    m_errorString = std::move(error);
    m_errorLabel->setText(m_errorString);
    // The error's presence and height decide where the title starts, so every part below it and
    // the panel's height can change with this text.
    setNeedsLayout();
}

// Works from top to bottom, since each part needs the frame of the one before. With a 20 x 20
// close image, no error and a title 18 high, the title starts at 10 + 20 + 18 = 48, the field at
// 48 + 18 + 18 = 84 and the button at 84 + 36 + 18 = 138; it ends at 182, so the panel is 192
// high. The method is const but does move the parts, which it reaches through pointers.
double ChangeNamePresentView::doLayout() const
{
    kit::Size closeSize;
    if (auto image = m_closeButton->imageForState(kit::ControlStateNormal))
        closeSize = image->size();
    m_closeButton->setFrame({ CloseRight - closeSize.width, Inset, closeSize.width, closeSize.height });

    // The error line starts at Inset, so this limit lets it reach the close button's left edge but
    // not run under it: with a button 20 wide, x is 220, the limit 210 and the line ends at 220 at
    // most.
    double errorWidthLimit = m_closeButton->frame().x() - Inset;
    auto error = m_errorLabel->sizeThatFits({ errorWidthLimit, 0 });
    m_errorLabel->setFrame({ Inset, Inset, std::min(error.width, errorWidthLimit), error.height });

    auto title = m_titleLabel->sizeThatFits({ TitleWidth, 0 });
    double titleWidth = std::min(title.width, TitleWidth);
    // The test is whether an error is set, not whether it has text. With one, the title hangs
    // below the error line; without one, below the close button.
    double titleTop = m_errorString ? m_errorLabel->frame().maxY() + TitleBelowError : m_closeButton->frame().maxY() + TitleBelowClose;
    m_titleLabel->setFrame({ (PanelWidth - titleWidth) / 2, titleTop, titleWidth, title.height });

    m_textFieldContent->setFrame({ Inset, m_titleLabel->frame().maxY() + PartGap, TitleWidth, FieldHeight });
    // These coordinates are relative to m_textFieldContent, the bordered box, so x is 5 and the
    // width 220, which leaves 5 points free on both sides.
    m_textField->setFrame({ FieldInset, 0, TitleWidth - 2 * FieldInset, FieldHeight });
    m_submitButton->setFrame({ Inset, m_textFieldContent->frame().maxY() + PartGap, TitleWidth, SubmitHeight });
    auto submit = m_submitButton->frame();
    m_indicatorView->setFrame({ submit.midX() - SpinnerSide / 2, submit.midY() - SpinnerSide / 2, SpinnerSide, SpinnerSide });
    return submit.maxY() + Inset;
}

// Measuring and placing are one step: asking for the height also sets the parts' frames.
// contentFrame, and keyboardWillHide through it, therefore lay the parts out as well.
double ChangeNamePresentView::getcontentFrameHeight() const
{
    return doLayout();
}

// Depends on the view's current bounds. For bounds of 320 x 480 and a height of 192, the origin is
// (35, 144).
kit::Rect ChangeNamePresentView::contentFrame() const
{
    double height = getcontentFrameHeight();
    return { (bounds().width() - PanelWidth) / 2, (bounds().height() - height) / 2, PanelWidth, height };
}

void ChangeNamePresentView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    // The parts' places come from constants and measured sizes, not from the panel's frame, so
    // this gives the same result wherever the panel stands.
    doLayout();
}

void ChangeNamePresentView::dismissKeyboard(kit::TapGestureRecognizer*)
{
    endEditing(true);
}

void ChangeNamePresentView::followKeyboard(const kit::Notification& notification)
{
    auto info = kit::Keyboard::info(notification);
    // A keyboard that covers no part of the screen (the desktop's own) leaves the panel where it is.
    if (!info || !info->coversScreen())
        return;
    // The frame is converted from window coordinates to this view's own; while the view is in no
    // window it is used as it comes.
    auto keyboard = window() ? convertRectFrom(info->frameEnd, window()) : info->frameEnd;
    auto& panel = contentView();
    kit::View::animate(info->animationDuration, [&panel, top = keyboard.y()] {
        auto frame = panel.frame();
        // With the keyboard's top at 264 and a panel 192 high, the panel's top goes to 72. Nothing
        // limits the value, so a panel higher than the space above the keyboard gets a negative
        // top.
        frame.origin.y = top - frame.height();
        panel.setFrame(frame);
    });
}

void ChangeNamePresentView::keyboardWillShow(const kit::Notification& notification)
{
    if (!m_keyboardHidden)
        return;
    // The flag is cleared even when followKeyboard then leaves the panel alone, so it records that
    // the keyboard was announced, not that the panel moved. A repeated show is ignored until a
    // hide comes.
    m_keyboardHidden = false;
    followKeyboard(notification);
}

void ChangeNamePresentView::keyboardWillChange(const kit::Notification& notification)
{
    // A frame change counts only between a show and a hide; otherwise it could pull a centred
    // panel to a keyboard that is not up.
    if (m_keyboardHidden)
        return;
    followKeyboard(notification);
}

void ChangeNamePresentView::keyboardWillHide(const kit::Notification& notification)
{
    if (m_keyboardHidden)
        return;
    m_keyboardHidden = true;
    auto duration = kit::Keyboard::info(notification).value_or(kit::KeyboardInfo {}).animationDuration;
    auto& panel = contentView();
    // contentFrame is evaluated once, when the lambda is made, so the target is fixed before the
    // animation starts. Only the origin is restored and the panel keeps its size.
    kit::View::animate(duration, [&panel, origin = contentFrame().origin] {
        auto frame = panel.frame();
        frame.origin = origin;
        panel.setFrame(frame);
    });
}
