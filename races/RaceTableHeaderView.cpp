/*
 * Places three equal buttons edge to edge between two side margins, with a half-point line centred
 * on each of the two seams. The subviews are created once at construction, and layoutSubviews
 * derives their frames from the current width, so the initial frame need not be final. Taps and
 * selected states are not handled here; the owner reaches the buttons through the accessors.
 */
#include "races/RaceTableHeaderView.h"

#include "kit/ui/Image.h"
#include "kit/ui/Window.h"
#include "ui/ColorAdditional.h"
#include "ui/ScreenSize.h"

namespace {

constexpr double MarginNarrow = 6;
constexpr double Margin = 8.5;
constexpr double LineWidth = 0.5;

// Without a key window the result is an empty rectangle, so the view can still be built and sized
// later.
kit::Rect keyWindowBounds()
{
    auto window = kit::Window::keyWindow();
    return window ? window->bounds() : kit::Rect {};
}

std::shared_ptr<kit::Button> makeButton(const char* image, const char* normal, const char* active)
{
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom);
    button->setBackgroundColor(kit::Color::clearColor());
    button->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
    button->setBackgroundImage(kit::Image::imageNamed(normal), kit::ControlStateNormal);
    button->setBackgroundImage(kit::Image::imageNamed(active), kit::ControlStateSelected);
    button->setBackgroundImage(kit::Image::imageNamed(active), kit::ControlStateHighlighted);
    // Selected and highlighted together form a state value of their own; registering the active
    // background for it keeps that look while a selected button is pressed.
    button->setBackgroundImage(kit::Image::imageNamed(active), kit::ControlStateSelected | kit::ControlStateHighlighted);
    return button;
}

}

RaceTableHeaderView::RaceTableHeaderView()
    : RaceTableHeaderView(keyWindowBounds())
{
}

// The default constructor delegates here, so initializator runs exactly once for each view.
RaceTableHeaderView::RaceTableHeaderView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceTableHeaderView::initializator()
{
    setBackgroundColor(kit::Color::clearColor());
    m_leftButton = makeButton("focus_button_image", "table_header_left_normal", "table_header_left_activity");
    m_middleButton = makeButton("table_header_corner", "table_header_middle_normal", "table_header_middle_activity");
    m_rightButton = makeButton("table_header_star", "table_header_right_normal", "table_header_right_activity");
    m_lineView = std::make_shared<kit::View>();
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    m_lineView1 = std::make_shared<kit::View>();
    m_lineView1->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    addSubview(m_leftButton);
    addSubview(m_middleButton);
    addSubview(m_rightButton);
    // The lines are added after the buttons so that they draw on top of them.
    addSubview(m_lineView);
    addSubview(m_lineView1);
}

void RaceTableHeaderView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double m = ScreenSize::isNarrow() ? MarginNarrow : Margin;
    // With margin 8.5 and width 377, b is (377 - 17) / 3 = 120: the buttons start at 8.5, 128.5
    // and 248.5, and the last ends at 368.5.
    const double b = (bounds().width() - 2 * m) / 3;
    m_leftButton->setFrame({ m, ButtonY, b, ButtonHeight });
    m_middleButton->setFrame({ m_leftButton->frame().maxX(), ButtonY, b, ButtonHeight });
    m_rightButton->setFrame({ m_middleButton->frame().maxX(), ButtonY, b, ButtonHeight });
    // Half the line lies on either side of the seam: a seam at 128.5 gives a line from 128.25 to
    // 128.75.
    m_lineView->setFrame({ m_leftButton->frame().maxX() - LineWidth / 2, ButtonY, LineWidth, ButtonHeight });
    m_lineView1->setFrame({ m_middleButton->frame().maxX() - LineWidth / 2, ButtonY, LineWidth, ButtonHeight });
}
