/*
 * Restyles the login view for pushed forms and gives it room for three rows.
 */
#include "signin/ResetPasswordView.h"

#include "kit/base/Localization.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "ui/LargeClickZoneButton.h"

namespace {

// Three rows of 132 / 3 = 44, with 64 of the holder left outside the table.
constexpr double ResetPasswordHolderHeight = 196;
constexpr double ResetPasswordTableHeight = 132;

}

ResetPasswordView::ResetPasswordView()
{
    closeButton().setImage(kit::Image::imageNamed("back_normal"), kit::ControlStateNormal);
    closeButton().setImage(kit::Image::imageNamed("back_click"), kit::ControlStateHighlighted);
    registerButton().setHidden(true);
    forgetPasswordButton().setHidden(true);
    vLineView().setHidden(true);
    loginButton().setTitle(kit::localizedString("reset"), kit::ControlStateNormal);
}

void ResetPasswordView::layoutSubviews()
{
    LoginView::layoutSubviews();
    // Comes after the base layout so that these sizes replace the login form's.
    placeForm(ResetPasswordHolderHeight, ResetPasswordTableHeight);
}
