/*
 * Divides a bar's width evenly among the buttons it holds and lays a thin line along the top.
 * Replacing the buttons only requests a layout; the next pass gives them their frames.
 */
#include "ui/Toobar.h"

#include "kit/ui/Button.h"
#include "ui/ColorAdditional.h"

namespace {

constexpr double LineHeight = 0.5;

}

Toobar::Toobar(const kit::Rect& frame)
    : kit::View(frame)
{
    setBackgroundColor(ColorAdditional::backgoundDeepGreenColor());
    m_lineView->setBackgroundColor(ColorAdditional::tableViewSeparatorColor());
    insertSubview(m_lineView, 0);
}

void Toobar::setButtons(std::vector<std::shared_ptr<kit::Button>> buttons)
{
    // The old buttons leave first, while the member still names them.
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons = std::move(buttons);
    for (const auto& button : m_buttons)
        addSubview(button);
    setNeedsLayout();
}

void Toobar::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    double height = frame().height();
    if (!m_buttons.empty()) {
        // Five buttons on a bar 320 wide get 64 points each.
        double each = width / static_cast<double>(m_buttons.size());
        for (size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setFrame({ static_cast<double>(i) * each, 0, each, height });
    }
    m_lineView->setFrame({ 0, 0, width, LineHeight });
}
