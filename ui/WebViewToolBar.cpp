/*
 * Creates the four image buttons and the hairline once, in the constructor, and places them in
 * layoutSubviews from the current bounds. The constructor gives none of them a frame, so they have
 * no place until the first layout. No button gets an action or is hidden here; that is left to
 * whoever reaches them through the accessors.
 */
#include "ui/WebViewToolBar.h"

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"

namespace {

constexpr double ButtonWidth = 70;
constexpr double WebViewToolBarButtonHeight = 40;
constexpr double WebViewToolBarLineWidth = 1;
constexpr const char* BackgroundColor = "f3f3f3";
constexpr const char* WebViewToolBarLineColor = "e5e5e5";

std::shared_ptr<kit::Button> imageButton(const char* normal, const char* highlighted)
{
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setImage(kit::Image::imageNamed(normal), kit::ControlStateNormal);
    button->setImage(kit::Image::imageNamed(highlighted), kit::ControlStateHighlighted);
    return button;
}

}

WebViewToolBar::WebViewToolBar(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(kit::Color::colorWithHexRGB(BackgroundColor));
    m_backwardButton = imageButton("Web_Forward_left", "Web_Forward_left_activtiy");
    m_forwardButton = imageButton("Web_Forward_right", "Web_Forward_right_activity");
    m_refreshButton = imageButton("Web_Reload", "Web_Reload_activity");
    m_stopButton = imageButton("Web_Stop", "Web_Stop_activity");
    for (const auto& button : { m_backwardButton, m_forwardButton, m_refreshButton, m_stopButton })
        addSubview(button);
    m_topLine = std::make_shared<kit::View>();
    m_topLine->setBackgroundColor(kit::Color::colorWithHexRGB(WebViewToolBarLineColor));
    m_topLine->setUserInteractionEnabled(false);
    addSubview(m_topLine);
}

void WebViewToolBar::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = bounds().size.width;
    // Centres the buttons: at the bar's Height of 44 this is (44 - 40) / 2 = 2, so they span 2 to
    // 42, clear of the line at the top.
    double y = (bounds().size.height - WebViewToolBarButtonHeight) / 2;
    m_backwardButton->setFrame({ 0, y, ButtonWidth, WebViewToolBarButtonHeight });
    m_forwardButton->setFrame({ ButtonWidth, y, ButtonWidth, WebViewToolBarButtonHeight });
    // Right-aligned: at a width of 320 this slot starts at 250. Below a width of 210 it would
    // overlap the forward button, which ends at 140.
    m_refreshButton->setFrame({ width - ButtonWidth, y, ButtonWidth, WebViewToolBarButtonHeight });
    m_stopButton->setFrame({ width - ButtonWidth, y, ButtonWidth, WebViewToolBarButtonHeight });
    m_topLine->setFrame({ 0, 0, width, WebViewToolBarLineWidth });
}
