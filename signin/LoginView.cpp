/*
 * Builds a full-screen login form and moves it between a resting and a raised place. The table,
 * main button and spinner sit in one holder view, so shifting the holder carries them together,
 * while the small buttons and the line belong to the panel and stay put. layoutSubviews places
 * everything from the panel's size; moveUp and moveDown animate only the holder and the logo. They
 * share m_raised with the layout, so a layout in either state arrives at the same places as the
 * animation.
 */
#include "signin/LoginView.h"

#include "kit/base/Localization.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/ScreenSize.h"

#include <algorithm>

namespace {

constexpr double CloseLeft = 18;
constexpr double CloseTop = 35;
// Exactly the sum of the form's parts: TableHeight 88 + ButtonGap 20 + ButtonHeight 44 = 152.
// Change one of them and this must change too.
constexpr double HolderHeight = 152;
constexpr double LogoRestTop = 100;
constexpr double LogoRestTopShort = 55;
constexpr double LogoRaisedTop = 50;
constexpr double LogoRaisedTopShort = 35;
constexpr double LogoRaisedScale = 0.3;
constexpr double FormSideInset = 18;
constexpr double TableHeight = 88;
constexpr double ButtonGap = 20;
constexpr double ButtonHeight = 44;
constexpr double CornerRadius = 3;
constexpr double LoginSpinnerSide = 30;
constexpr double MainFontSize = 16;
constexpr double SmallFontSize = 12;
constexpr double LineWidth = 1;
constexpr double LineHeight = 12;
// Half of LineHeight, so the line's middle, not its top, falls on the computed height.
constexpr double LineLift = 6;
constexpr double SmallButtonGap = 15;
constexpr double SmallButtonHeight = 30;

std::shared_ptr<kit::Button> smallButton(const char* titleKey)
{
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom);
    button->setTitle(kit::localizedString(titleKey), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    button->titleLabel()->setFont(FontAdditional::defaultFontWithSize(SmallFontSize));
    return button;
}

// Measures the title label rather than the button, so the button gets exactly the width of its
// text with no padding.
double fittingWidth(const kit::Button& button)
{
    return button.titleLabel()->sizeThatFits({ 0, 0 }).width;
}

}

LoginView::LoginView()
    : m_backgroundView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("table_bg_iphone6")))
    , m_animationContentView(std::make_shared<kit::View>())
    , m_closeButton(std::make_shared<LargeClickZoneButton>(kit::ButtonType::Custom))
    , m_iconImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("login_logo")))
    , m_loginTableView(std::make_shared<kit::TableView>(kit::TableViewStyle::Plain))
    , m_loginButton(std::make_shared<kit::Button>(kit::ButtonType::Custom))
    , m_indicatorView(std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorView::Style::WhiteLarge))
    , m_registerButton(smallButton("regiter_user"))
    , m_forgetPasswordButton(smallButton("forget_password"))
    , m_vLineView(std::make_shared<kit::View>())
{
    glassColorView().setHidden(true);
    auto& panel = contentView();

    m_backgroundView->setContentMode(kit::ContentMode::ScaleToFill);

    m_closeButton->setImage(kit::Image::imageNamed("close_normal"), kit::ControlStateNormal);
    m_closeButton->setImage(kit::Image::imageNamed("close_click"), kit::ControlStateHighlighted);

    m_iconImageView->setContentMode(kit::ContentMode::ScaleAspectFill);

    m_loginTableView->setBackgroundColor(kit::Color::clearColor());
    m_loginTableView->setSeparatorColor(ColorAdditional::tableViewSeparatorColor());
    m_loginTableView->layer().setCornerRadius(CornerRadius);
    m_loginTableView->setClipsToBounds(true);
    m_loginTableView->setScrollEnabled(false);
    m_loginTableView->setSeparatorInset({});
    m_loginTableView->setLayoutMargins({});

    m_loginButton->layer().setCornerRadius(CornerRadius);
    m_loginButton->setClipsToBounds(true);
    m_loginButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(MainFontSize));
    m_loginButton->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    m_loginButton->setTitle(kit::localizedString("login"), kit::ControlStateNormal);
    m_loginButton->setBackgroundColor(ColorAdditional::backgoundYellowColor());

    m_indicatorView->setFrame({ 0, 0, LoginSpinnerSide, LoginSpinnerSide });
    m_indicatorView->setHidesWhenStopped(true);

    m_vLineView->setBackgroundColor(kit::Color::whiteColor());

    // The order of adding is the drawing order: the background goes first, or it would cover the
    // other parts.
    panel.addSubview(m_backgroundView);
    panel.addSubview(m_animationContentView);
    panel.addSubview(m_closeButton);
    panel.addSubview(m_iconImageView);
    panel.addSubview(m_registerButton);
    panel.addSubview(m_forgetPasswordButton);
    panel.addSubview(m_vLineView);
    m_animationContentView->addSubview(m_loginTableView);
    m_animationContentView->addSubview(m_loginButton);
    // Added after the button, so the spinner shows on top of it.
    m_animationContentView->addSubview(m_indicatorView);

    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    // The recognizer belongs to this view, so its action never outlives it.
    tap->addTarget(this, KIT_ACTION(&LoginView::dismissKeyboard));
    // Attached to the view itself and not to one part, so a tap on the free area around the form
    // also ends editing.
    addGestureRecognizer(tap);
}

bool LoginView::isShortScreen()
{
    return ScreenSize::isShortest();
}

double LoginView::holderRestTop()
{
    return isShortScreen() ? HolderRestTopShort : HolderRestTop;
}

kit::Rect LoginView::contentFrame() const
{
    return { { 0, 0 }, bounds().size };
}

void LoginView::handeNotification(const kit::Notification&)
{
}

void LoginView::layoutSubviews()
{
    BasePresentView::layoutSubviews();
    // The panel's size is read only after the base layout has run, and all the places below derive
    // from it.
    auto& panel = contentView();
    double width = panel.bounds().width();
    double height = panel.bounds().height();

    // The picture keeps its own size at the panel's top-left corner, stretched only where the
    // screen is larger than the picture (so no bare edge shows on the largest phone).
    kit::Size background;
    if (auto& image = m_backgroundView->image())
        background = image->size();
    // A picture of 375 x 667 keeps that size on a 320 x 480 panel and runs past its edges; on a
    // 414 x 736 panel it is stretched to fill it. Each side is treated separately, so the
    // proportions can change.
    m_backgroundView->setFrame({ 0, 0, std::max(background.width, width), std::max(background.height, height) });

    kit::Size closeSize;
    if (auto image = m_closeButton->imageForState(kit::ControlStateNormal))
        closeSize = image->size();
    m_closeButton->setFrame({ { CloseLeft, CloseTop }, closeSize });

    // These are the login form's own heights. A subclass with another table calls placeForm again
    // after this layout, which overrides the frames set here.
    placeForm(HolderHeight, TableHeight);
    // Without this choice a layout that happens while the keyboard is up would drop the logo back
    // to its full size and resting place.
    if (m_raised)
        placeLogo(LogoRaisedScale, isShortScreen() ? LogoRaisedTopShort : LogoRaisedTop);
    else
        placeLogo(1, isShortScreen() ? LogoRestTopShort : LogoRestTop);

    // The small buttons sit on a line two thirds of the way from the holder's resting bottom down
    // to the bottom of the panel.
    double holderBottom = holderRestTop() + HolderHeight;
    // Uses the resting top even while the form is raised, so the small buttons do not move with
    // it. On a tall screen with a panel 677 high the holder's bottom is 225 + 152 = 377, two
    // thirds of the remaining 300 is 200, and the line runs from 571 to 583 with its middle at
    // 577.
    double lineTop = holderBottom + 2 * (height - holderBottom) / 3 - LineLift;
    m_vLineView->setFrame({ (width - LineWidth) / 2, lineTop, LineWidth, LineHeight });
    double lineMiddle = lineTop + LineHeight / 2;
    double registerWidth = fittingWidth(*m_registerButton);
    // Both distances count from the line's left edge. In a panel 320 wide the line is at 159.5, so
    // a register title 50 wide starts at 94.5 and ends at 144.5, and the other button starts at
    // 174.5. A longer title grows away from the line.
    m_registerButton->setFrame({ m_vLineView->frame().x() - SmallButtonGap - registerWidth, lineMiddle - SmallButtonHeight / 2, registerWidth, SmallButtonHeight });
    m_forgetPasswordButton->setFrame({ m_vLineView->frame().x() + SmallButtonGap, lineMiddle - SmallButtonHeight / 2, fittingWidth(*m_forgetPasswordButton), SmallButtonHeight });
}

// The table, button and spinner frames are relative to the holder, so only the holder's top
// depends on m_raised. The button ends at tableHeight + 20 + 44; a caller has to pass a
// holderHeight of at least that for the holder to enclose it, as 152 does for a table of 88.
void LoginView::placeForm(double holderHeight, double tableHeight)
{
    double width = contentView().bounds().width();
    double top = m_raised ? (isShortScreen() ? HolderRaisedTopShort : HolderRaisedTop) : holderRestTop();
    m_animationContentView->setFrame({ 0, top, width, holderHeight });
    m_loginTableView->setFrame({ FormSideInset, 0, width - 2 * FormSideInset, tableHeight });
    m_loginButton->setFrame({ FormSideInset, tableHeight + ButtonGap, width - 2 * FormSideInset, ButtonHeight });
    auto button = m_loginButton->frame();
    m_indicatorView->setFrame({ button.midX() - LoginSpinnerSide / 2, button.midY() - LoginSpinnerSide / 2, LoginSpinnerSide, LoginSpinnerSide });
}

// The size is always taken from the image, not from the current frame, so repeated moves do not
// add up their scaling. At scale 0.3 a logo of 100 x 80 becomes 30 x 24 and, in a panel 320 wide,
// stands at x = 145. The top is used as given and not scaled.
void LoginView::placeLogo(double scale, double top)
{
    kit::Size size;
    if (auto& image = m_iconImageView->image())
        size = image->size();
    double width = size.width * scale;
    double height = size.height * scale;
    m_iconImageView->setFrame({ (contentView().bounds().width() - width) / 2, top, width, height });
}

void LoginView::moveUp()
{
    // Set before the animation, so a layout that comes during it already aims at the raised place.
    m_raised = true;
    bool isShort = isShortScreen();
    kit::View::animate(ShiftDuration, [this, isShort] {
        auto holder = m_animationContentView->frame();
        // Only the top changes, from 225 to 100 or from 150 to 65 on a short screen, so a holder
        // height set by a subclass survives. The target is absolute: calling moveUp twice does not
        // lift the form further.
        holder.origin.y = isShort ? HolderRaisedTopShort : HolderRaisedTop;
        m_animationContentView->setFrame(holder);
        placeLogo(LogoRaisedScale, isShort ? LogoRaisedTopShort : LogoRaisedTop);
    });
}

void LoginView::moveDown()
{
    // Cleared first for the same reason as in moveUp: a layout during the animation must aim at
    // the resting place.
    m_raised = false;
    bool isShort = isShortScreen();
    kit::View::animate(ShiftDuration, [this, isShort] {
        auto holder = m_animationContentView->frame();
        holder.origin.y = holderRestTop();
        m_animationContentView->setFrame(holder);
        placeLogo(1, isShort ? LogoRestTopShort : LogoRestTop);
    });
}

void LoginView::dismissKeyboard(kit::TapGestureRecognizer*)
{
    // Ends editing only; it neither moves the form nor touches m_raised, which is left to
    // moveDown.
    endEditing(true);
}
