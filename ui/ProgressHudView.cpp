/*
 * Runs a fading progress panel whose size follows its content. Setters that affect geometry only
 * request a layout, and layoutSubviews then measures the indicator and the two labels, sizes the
 * panel around them and stacks them in it. show and hide share a transition counter that tells a
 * finished fade-out whether it is still the latest request. Immediate and animated hides both end
 * in finishHiding, which hides the view before telling the delegate.
 */
#include "ui/ProgressHudView.h"

#include <algorithm>

ProgressHudView::ProgressHudView()
{
    setOpaque(false);
    setBackgroundColor(kit::Color::clearColor());
    setHidden(true);
    m_panel->layer().setCornerRadius(10);
    m_panel->setBackgroundColor(kit::Color::colorWithWhite(0, 0.8));
    m_panel->setUserInteractionEnabled(false);
    m_label->setTextAlignment(kit::TextAlignment::Center);
    m_detailsLabel->setTextAlignment(kit::TextAlignment::Center);
    m_detailsLabel->setNumberOfLines(0);
    addSubview(m_panel);
    m_panel->addSubview(m_spinner);
    m_panel->addSubview(m_label);
    m_panel->addSubview(m_detailsLabel);
    updateIndicator();
}

void ProgressHudView::setMode(Mode mode)
{
    m_mode = mode;
    updateIndicator();
}

void ProgressHudView::setCustomView(std::shared_ptr<kit::View> view)
{
    // The old view is removed only while it still sits in the panel; one that has since moved to
    // another parent is left there.
    if (m_customView && m_customView != view && m_customView->superview() == m_panel.get())
        m_customView->removeFromSuperview();
    m_customView = std::move(view);
    updateIndicator();
}

// Keeps the custom view in the panel only in CustomView mode. The superview checks let this run
// again without adding or removing a view twice. The spinner stays a subview in each mode and is
// hidden during layout.
void ProgressHudView::updateIndicator()
{
    if (m_mode == Indeterminate)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    if (m_customView) {
        bool shown = m_mode == CustomView;
        if (shown && m_customView->superview() != m_panel.get())
            m_panel->addSubview(m_customView);
        else if (!shown && m_customView->superview() == m_panel.get())
            m_customView->removeFromSuperview();
    }
    setNeedsLayout();
}

void ProgressHudView::setLabelText(std::optional<std::string> text)
{
    m_label->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHudView::setDetailsLabelText(std::optional<std::string> text)
{
    m_detailsLabel->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHudView::setMargin(double margin)
{
    m_margin = margin;
    setNeedsLayout();
}

void ProgressHudView::setYOffset(double offset)
{
    m_yOffset = offset;
    setNeedsLayout();
}

void ProgressHudView::show(bool animated)
{
    ++m_transitions;
    m_showing = true;
    setHidden(false);
    if (!animated) {
        setAlpha(1);
        return;
    }
    // At full alpha a fade to 1 would show nothing, so it starts from 0. A lower alpha, as after a
    // hide, is kept.
    if (alpha() >= 1)
        setAlpha(0);
    kit::View::animate(AnimationDuration, [this] { setAlpha(1); });
}

void ProgressHudView::hide(bool animated)
{
    // A second hide neither restarts the fade nor tells the delegate again.
    if (!m_showing)
        return;
    m_showing = false;
    // If this hide takes number 2 and a show during the fade makes the counter 3, the completion
    // still holds 2 and leaves the HUD visible.
    unsigned long transition = ++m_transitions;
    if (!animated) {
        finishHiding();
        return;
    }
    // The completion may run after the HUD is gone; the lock then gives null and nothing happens.
    std::weak_ptr<kit::View> weak = weak_from_this();
    kit::View::animate(
        AnimationDuration, [this] { setAlpha(0); },
        [weak, transition](bool) {
            auto self = std::static_pointer_cast<ProgressHudView>(weak.lock());
            if (self && self->m_transitions == transition)
                self->finishHiding();
        });
}

void ProgressHudView::finishHiding()
{
    // Holds the HUD through the delegate call, during which its owner may let go of it.
    auto keep = sharedView();
    setHidden(true);
    setAlpha(0);
    if (auto d = m_delegate.lock())
        d->hudWasHidden(*this);
}

void ProgressHudView::layoutSubviews()
{
    kit::View::layoutSubviews();
    kit::Rect b = bounds();
    // Leaves a margin inside and outside the panel on both sides. With a width of 320 and a margin
    // of 20, text gets at most 240 and the panel is at most 280 wide around it.
    double maxWidth = std::max(0.0, b.width() - 4 * m_margin);

    kit::View* indicator = nullptr;
    if (m_mode == Indeterminate)
        indicator = m_spinner.get();
    else if (m_mode == CustomView && m_customView)
        indicator = m_customView.get();
    m_spinner->setHidden(indicator != m_spinner.get());

    kit::Size indicatorSize = indicator ? indicator->frame().size : kit::Size {};
    // Missing or empty text measures as zero, which hides its label and takes it out of the stack.
    auto textSize = [&](const kit::Label& label) {
        if (!label.text() || label.text()->empty())
            return kit::Size {};
        kit::Size s = label.sizeThatFits({ maxWidth, 0 });
        return kit::Size { std::min(s.width, maxWidth), s.height };
    };
    kit::Size labelSize = textSize(*m_label);
    kit::Size detailsSize = textSize(*m_detailsLabel);
    m_label->setHidden(labelSize.height == 0);
    m_detailsLabel->setHidden(detailsSize.height == 0);

    double width = std::max({ indicatorSize.width, labelSize.width, detailsSize.width });
    double height = 0;
    int parts = 0;
    for (kit::Size s : { indicatorSize, labelSize, detailsSize }) {
        if (s.height > 0) {
            height += s.height;
            ++parts;
        }
    }
    // Spacing goes only between parts that have height: a 36-point indicator and a 20-point label
    // give 36 + 20 + 4 = 60, so a panel 100 high with margins of 20.
    if (parts > 1)
        height += LabelSpacing * (parts - 1);
    kit::Size panel { width + 2 * m_margin, height + 2 * m_margin };
    m_panel->setFrame({ b.x() + (b.width() - panel.width) / 2, b.y() + (b.height() - panel.height) / 2 + m_yOffset, panel.width, panel.height });

    double y = m_margin;
    // Each placed part moves y down, so the order of the calls below is the stacking order.
    auto place = [&](kit::View* view, kit::Size size) {
        if (!view || size.height <= 0)
            return;
        view->setFrame({ (panel.width - size.width) / 2, y, size.width, size.height });
        y += size.height + LabelSpacing;
    };
    place(indicator, indicatorSize);
    place(m_label.get(), labelSize);
    place(m_detailsLabel.get(), detailsSize);
}
