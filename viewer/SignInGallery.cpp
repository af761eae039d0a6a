/*
 * Offers the sign-in screens in their variants, with sample text already typed where a form needs
 * it. Each helper returns a maker that remembers its variant, so addTo() only pairs names with
 * makers and a screen is built when its maker is called. Text cannot go in while the maker runs,
 * because the rows do not exist yet; it is queued on the main run loop and finds the screen
 * through a weak pointer.
 */
#include "viewer/SignInGallery.h"

#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/render/ScreenViewer.h"
#include "kit/ui/TextField.h"
#include "signin/ChangeNamePresentView.h"
#include "signin/ChangePasswordViewController.h"
#include "signin/LoginViewController.h"
#include "signin/RegisterViewController.h"
#include "signin/ResetPasswordViewController.h"
#include "signin/VerifyCodeTextInputCell.h"
#include "ui/BaseNavigationController.h"
#include "ui/TextInputCell.h"
#include "viewer/GalleryScreen.h"

#include <memory>
#include <string>

namespace {

// The rows are built at the first layout; sample texts go in just after it.
constexpr double FillDelay = 0.1;

// `barHidden` is true for login, verification and registration, and false for the password change
// and the rename page.
std::shared_ptr<kit::ViewController> inStack(const std::shared_ptr<kit::ViewController>& screen, bool barHidden)
{
    auto navigation = std::make_shared<BaseNavigationController>(screen);
    navigation->setNavigationBarHidden(barHidden, false);
    return navigation;
}

// Returns at once; `fill` runs after the maker has handed over its screen. It should hold the
// screen weakly, so that a closed screen is not kept alive by the wait.
void fillLater(std::function<void()> fill)
{
    kit::RunLoop::main().afterDelay(FillDelay, std::move(fill));
}

// A null cell is skipped, so a filler may name a row that has not been built.
void setText(TextInputCell* cell, const std::string& text)
{
    if (cell)
        cell->textField().setText(text);
}

kit::ScreenViewer::ScreenMaker login(bool filled)
{
    return [filled] {
        auto screen = std::make_shared<LoginViewController>();
        if (filled) {
            // Text is set before the account field takes focus, so the field is already filled
            // when editing begins.
            fillLater([weak = std::weak_ptr(screen)] {
                if (auto login = weak.lock()) {
                    setText(login->accountCell(), "zhangwei");
                    setText(login->passwordCell(), "secret");
                    // Typing in the account field: its clear button shows.
                    if (auto* account = login->accountCell())
                        account->textField().becomeFirstResponder();
                }
            });
        }
        return inStack(screen, true);
    };
}

// The three uses of the one verification form.
enum class Mode { Reset,
    BindMobile,
    BindEmail };

kit::ScreenViewer::ScreenMaker verifyCode(Mode mode)
{
    return [mode] {
        auto form = std::make_shared<ResetPasswordViewController>();
        // One mode sets both flags, so they are never on together: Reset gives false and false,
        // BindMobile true and false, BindEmail false and true.
        form->setIsBandMobile(mode == Mode::BindMobile);
        form->setIsBandEmail(mode == Mode::BindEmail);
        fillLater([weak = std::weak_ptr(form), mode] {
            // Only BindEmail gets an address; Reset and BindMobile both get the mobile number.
            if (auto screen = weak.lock())
                setText(screen->accountCell(), mode == Mode::BindEmail ? "lihua@mail.example" : "13800138000");
        });
        return inStack(form, true);
    };
}

kit::ScreenViewer::ScreenMaker registration(bool band)
{
    return [band] {
        auto form = std::make_shared<RegisterViewController>();
        // The flag is set before the form is put in its navigation controller, ahead of the first
        // layout that builds the rows.
        form->setIsBandAccount(band);
        fillLater([weak = std::weak_ptr(form)] {
            if (auto screen = weak.lock()) {
                setText(screen->accountCell(), "13900139000");
                setText(screen->userNameCell(), "lihua");
            }
        });
        return inStack(form, true);
    };
}

kit::ScreenViewer::ScreenMaker changePassword()
{
    return [] {
        auto screen = std::make_shared<ChangePasswordViewController>();
        screen->setTitle(kit::localizedString("change_password"));
        return inStack(screen, false);
    };
}

kit::ScreenViewer::ScreenMaker renameCard(bool withError)
{
    return [withError] {
        // The card is presented from the gallery page's callback rather than by the maker. Name
        // and error go in before it is presented, so it appears complete; without an error the
        // setter is not called at all.
        auto show = [withError](GalleryScreen&) {
            auto card = std::make_shared<ChangeNamePresentView>();
            card->setUserName("user_8f3a2c");
            if (withError)
                card->setErrorString(std::string("该用户名已被占用，请换一个"));
            card->presentAnimated(false);
        };
        // The page has no content of its own, hence the null builder; it is only the background
        // for the card.
        return inStack(std::make_shared<GalleryScreen>("比分", nullptr, show), false);
    };
}

}

void SignInGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("signin.login", login(false));
    viewer.addScreen("signin.login.filled", login(true));
    viewer.addScreen("signin.reset", verifyCode(Mode::Reset));
    viewer.addScreen("signin.bindmobile", verifyCode(Mode::BindMobile));
    viewer.addScreen("signin.bindemail", verifyCode(Mode::BindEmail));
    viewer.addScreen("signin.register", registration(false));
    viewer.addScreen("signin.guestbinding", registration(true));
    viewer.addScreen("signin.changepassword", changePassword());
    viewer.addScreen("signin.rename", renameCard(false));
    viewer.addScreen("signin.rename.error", renameCard(true));
}
