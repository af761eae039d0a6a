/*
 * Turns the height of a finger on a column of letters into a letter index and hands it to the
 * delegate. The first touch comes in through touchesBegan and a slide through the pan recognizer;
 * both end in report, which does the arithmetic. Layout uses the same row heights as report, so
 * the two must change together.
 */
#include "ui/SelectinitialView.h"

#include <cmath>

SelectinitialView::SelectinitialView(const kit::Rect& frame)
    : kit::View(frame)
    , m_iconImageView(std::make_shared<kit::ImageView>(kit::Image::imageNamed("select_init_icon")))
{
    addSubview(m_iconImageView);
    setUserInteractionEnabled(true);
    // The recognizer belongs to this view, so its action never outlives it.
    m_pan->setCancelsTouchesInView(false);
    m_pan->addTarget(this, "handlePan:", [this](kit::GestureRecognizer&) { handlePan(*m_pan); });
    addGestureRecognizer(m_pan);
}

void SelectinitialView::setButtons(std::vector<std::shared_ptr<kit::Button>> buttons)
{
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons = std::move(buttons);
    for (const auto& button : m_buttons) {
        button->setUserInteractionEnabled(false);
        addSubview(button);
    }
    setNeedsLayout();
}

double SelectinitialView::getViewHeight() const
{
    return RowHeight * static_cast<double>(m_buttons.size()) + IconHeight;
}

void SelectinitialView::layoutSubviews()
{
    kit::View::layoutSubviews();
    double width = frame().width();
    m_iconImageView->setFrame({ (width - 9) / 2, 0, 9, 10 });
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame({ (width - RowHeight) / 2, IconHeight + RowHeight * static_cast<double>(i), RowHeight, RowHeight });
}

void SelectinitialView::report(double yInStrip)
{
    double y = yInStrip - IconHeight;
    // Touches on the icon row report nothing. Below it, a touch at 41 gives y = 31, and 31 / 15
    // rounds down to index 2, the third letter.
    if (y <= 0)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->selectInitialViewSelectedButton(static_cast<int64_t>(std::floor(y / RowHeight)));
}

void SelectinitialView::touchesBegan(const kit::TouchSet& touches, const kit::Event* event)
{
    kit::View::touchesBegan(touches, event);
    // A touch with several fingers down is ignored, as it names no single letter.
    if (!event || event->allTouches().size() != 1)
        return;
    report(event->allTouches().front()->locationInView(this).y);
}

void SelectinitialView::handlePan(kit::PanGestureRecognizer& pan)
{
    auto state = pan.state();
    if (state != kit::GestureRecognizer::State::Began && state != kit::GestureRecognizer::State::Changed)
        return;
    double y = pan.locationInView(this).y;
    // The bottom edge itself is excluded: with 26 letters the strip is 400 high, and 400 would
    // give index 26, one past the last letter.
    if (y < frame().height())
        report(y);
}
