/*
 * Puts a login button in the place of the base view's refresh button and shows one of the two at a
 * time. The constructor styles it and sends its taps to loginButtonClick, which tells the
 * inherited delegate. layoutSubviews needs the base layout to run first, because it reads the
 * refresh button's new frame.
 */
#include "ui/EmptyLoginView.h"

#include "kit/base/Localization.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"
#include "ui/LargeClickZoneButton.h"

EmptyLoginView::EmptyLoginView(const kit::Rect& frame)
    : DataEmptyView(frame)
    , m_loginButton(std::make_shared<LargeClickZoneButton>())
{
    m_loginButton->setBackgroundColor(kit::Color::clearColor());
    m_loginButton->setTitle(kit::localizedString("login"), kit::ControlStateNormal);
    m_loginButton->setTitleColor(ColorAdditional::textGreenColor(), kit::ControlStateNormal);
    m_loginButton->titleLabel()->setFont(FontAdditional::defaultFontWithSize(13));
    m_loginButton->layer().setCornerRadius(3);
    m_loginButton->layer().setBorderWidth(0.5);
    m_loginButton->layer().setBorderColor(ColorAdditional::textGreenColor());
    m_loginButton->setClipsToBounds(true);
    // The button belongs to this view, so the action never outlives it.
    m_loginButton->addTarget(this, KIT_ACTION(&EmptyLoginView::loginButtonClick), kit::ControlEventTouchUpInside);
    addSubview(m_loginButton);
    setIsShowLoginButton(true);
}

void EmptyLoginView::setIsShowLoginButton(bool show)
{
    m_isShowLoginButton = show;
    m_loginButton->setHidden(!show);
    // This also steers the base layout, which sets the text lower when there is a picture and the
    // refresh button is hidden.
    refreshButton().setHidden(show);
    setNeedsLayout();
}

void EmptyLoginView::loginButtonClick(kit::Control*)
{
    if (auto d = delegate())
        d->refreshDataEmptyViewViewDidTappedToLogin(*this);
}

void EmptyLoginView::layoutSubviews()
{
    DataEmptyView::layoutSubviews();
    // The base layout gives the refresh button a frame even when hidden. A centre of (160, 300)
    // puts the 90 by 30 login button at (115, 285).
    kit::Point center = refreshButton().frame().center();
    m_loginButton->setFrame({ center.x - 45, center.y - 15, 90, 30 });
}
