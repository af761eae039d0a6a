#pragma once

#include "ui/BasePresentView.h"

#include <memory>

namespace kit {
class ActivityIndicatorView;
class Button;
class ImageView;
class TableView;
class TapGestureRecognizer;
}
class LargeClickZoneButton;

// The view of the login screen and the base of the views of the verify-code and registration forms.
// A popup view used only as a screen's view: never presented, its glass hidden, its panel covering
// the whole view, and a logout leaves it in place. The holder of the form (animationContentView)
// and the logo move up while the keyboard is up (moveUp) and back down (moveDown), 0.25 s each.
// Subclasses restyle parts after this constructor and re-place the holder's parts after this
// layout. Main thread.
class LoginView : public BasePresentView {
public:
    // Holder tops and logo tops, at rest and while the keyboard is up; short screens (480 points
    // high) use the second values.
    static constexpr double HolderRestTop = 225;
    static constexpr double HolderRestTopShort = 150;
    static constexpr double HolderRaisedTop = 100;
    static constexpr double HolderRaisedTopShort = 65;
    static constexpr double ShiftDuration = 0.25;

    LoginView();

    kit::ImageView& backgroundView() const { return *m_backgroundView; }
    kit::View& animationContentView() const { return *m_animationContentView; }
    LargeClickZoneButton& closeButton() const { return *m_closeButton; }
    kit::ImageView& iconImageView() const { return *m_iconImageView; }
    kit::TableView& loginTableView() const { return *m_loginTableView; }
    kit::Button& loginButton() const { return *m_loginButton; }
    kit::ActivityIndicatorView& indicatorView() const { return *m_indicatorView; }
    kit::Button& registerButton() const { return *m_registerButton; }
    kit::Button& forgetPasswordButton() const { return *m_forgetPasswordButton; }
    kit::View& vLineView() const { return *m_vLineView; }

    void layoutSubviews() override;
    // The whole view.
    kit::Rect contentFrame() const override;
    // A logout changes nothing here.
    void handeNotification(const kit::Notification&) override;

    void moveUp();
    void moveDown();
    void dismissKeyboard(kit::TapGestureRecognizer*);

    // Whether the main screen is the short one (480 points high).
    static bool isShortScreen();
    // The holder's resting top on this screen, where moveDown puts it back.
    static double holderRestTop();

protected:
    // Places the holder's parts for a form table of the given height and the holder's height;
    // the spinner is centred on the main button.
    void placeForm(double holderHeight, double tableHeight);

private:
    void placeLogo(double scale, double top);

    std::shared_ptr<kit::ImageView> m_backgroundView;
    std::shared_ptr<kit::View> m_animationContentView;
    std::shared_ptr<LargeClickZoneButton> m_closeButton;
    std::shared_ptr<kit::ImageView> m_iconImageView;
    std::shared_ptr<kit::TableView> m_loginTableView;
    std::shared_ptr<kit::Button> m_loginButton;
    std::shared_ptr<kit::ActivityIndicatorView> m_indicatorView;
    std::shared_ptr<kit::Button> m_registerButton;
    std::shared_ptr<kit::Button> m_forgetPasswordButton;
    std::shared_ptr<kit::View> m_vLineView;
    // True while moveUp's place holds (between moveUp and moveDown), so a layout keeps it.
    bool m_raised = false;
};
