/*
 * Builds, lays out and animates a panel that floats over a view. Changes to its content ask for
 * layout, and layoutSubviews then sizes the panel from whatever elements are present. Each show,
 * and each hide that takes effect, bumps one serial; finishHiding does its work only while the
 * serial it was handed is still the current one. A delayed hide waits on the main run loop under a
 * single name, so a later show or hide can cancel it.
 */
#include "kit/ui/ProgressHud.h"

#include "kit/base/RunLoop.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Label.h"

#include <algorithm>

namespace kit {

namespace {
const char* const DelayedHide = "ProgressHud.hide";
}

// Takes the bounds rather than the frame, because the HUD is placed in the covered view's own
// coordinates.
ProgressHud::ProgressHud(const View& coveredView)
    : ProgressHud(coveredView.bounds())
{
}

ProgressHud::ProgressHud(const Rect& frame)
    : View(frame)
    , m_panel(std::make_shared<View>())
    , m_spinner(std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge))
    , m_label(std::make_shared<Label>())
    , m_detailsLabel(std::make_shared<Label>())
{
    setOpaque(false);
    // Starts hidden and transparent, so adding the HUD to a view changes nothing on screen until
    // show.
    setHidden(true);
    setAlpha(0);
    m_panel->setBackgroundColor(m_color);
    m_panel->layer().setCornerRadius(10);
    addSubview(m_panel);
    m_label->setFont(Font::boldSystemFontOfSize(16));
    m_label->setTextColor(Color::whiteColor());
    m_label->setTextAlignment(TextAlignment::Center);
    m_detailsLabel->setFont(Font::boldSystemFontOfSize(12));
    m_detailsLabel->setTextColor(Color::whiteColor());
    m_detailsLabel->setTextAlignment(TextAlignment::Center);
    m_detailsLabel->setNumberOfLines(0);
    m_panel->addSubview(m_label);
    m_panel->addSubview(m_detailsLabel);
    updateIndicator();
}

ProgressHud::~ProgressHud()
{
    // A pending hide is filed under this object's address, so it has to go before the address can
    // be used again.
    RunLoop::main().cancelPreviousPerformRequests(this);
}

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(View& view, bool animated)
{
    auto hud = std::make_shared<ProgressHud>(view);
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHud> ProgressHud::HUDForView(View& view)
{
    const auto& subviews = view.subviews();
    // The last subview lies on top, hence the search from the back.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(*it))
            return hud;
    }
    return nullptr;
}

bool ProgressHud::hideHUDForView(View& view, bool animated)
{
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    // Set before hiding, because an unanimated hide finishes inside the call and reads the flag
    // there. A HUD already fading out picks it up as well when its fade ends.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void ProgressHud::setMode(ProgressHudMode mode)
{
    m_mode = mode;
    updateIndicator();
}

void ProgressHud::setLabelText(std::optional<std::string> text)
{
    m_labelText = std::move(text);
    m_label->setText(m_labelText);
    setNeedsLayout();
}

void ProgressHud::setDetailsLabelText(std::optional<std::string> text)
{
    m_detailsLabelText = std::move(text);
    m_detailsLabel->setText(m_detailsLabelText);
    setNeedsLayout();
}

void ProgressHud::setColor(const Color& color)
{
    m_color = color;
    m_panel->setBackgroundColor(color);
}

void ProgressHud::setCustomView(std::shared_ptr<View> view)
{
    // The old view is taken out only if it is still in the panel; one that has since moved to
    // another parent is left there.
    if (m_customView && m_customView->superview() == m_panel.get())
        m_customView->removeFromSuperview();
    m_customView = std::move(view);
    updateIndicator();
}

void ProgressHud::setMargin(double margin)
{
    m_margin = margin;
    setNeedsLayout();
}

void ProgressHud::setXOffset(double x)
{
    m_xOffset = x;
    setNeedsLayout();
}

void ProgressHud::setYOffset(double y)
{
    m_yOffset = y;
    setNeedsLayout();
}

View* ProgressHud::indicator() const
{
    // The modes without a view give null, and layoutSubviews then stacks the labels alone.
    switch (m_mode) {
    case ProgressHudMode::Indeterminate:
        return m_spinner.get();
    case ProgressHudMode::CustomView:
        return m_customView.get();
    case ProgressHudMode::Determinate:
    case ProgressHudMode::Text:
        break;
    }
    return nullptr;
}

void ProgressHud::updateIndicator()
{
    // In the other modes the spinner leaves the panel as well as stopping, since layoutSubviews
    // places only the view that indicator() returns.
    if (m_mode == ProgressHudMode::Indeterminate) {
        m_panel->addSubview(m_spinner);
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
        m_spinner->removeFromSuperview();
    }
    if (m_customView) {
        if (m_mode == ProgressHudMode::CustomView)
            m_panel->addSubview(m_customView);
        else if (m_customView->superview() == m_panel.get())
            m_customView->removeFromSuperview();
    }
    setNeedsLayout();
}

void ProgressHud::layoutSubviews()
{
    Rect b = bounds();
    // Two margins lie inside the panel and two outside it. With bounds 320 wide and a margin of
    // 20, text gets 240, the panel is at most 280 for text, and 20 stays free on each side. The
    // indicator is not held to this limit.
    double maxWidth = std::max(0.0, b.width() - 4 * m_margin);
    View* shown = indicator();
    Size indicatorSize = shown ? shown->frame().size : Size {};
    bool hasLabel = m_labelText && !m_labelText->empty();
    bool hasDetails = m_detailsLabelText && !m_detailsLabelText->empty();
    Size labelSize = hasLabel ? m_label->sizeThatFits({}) : Size {};
    // The one-line label is measured freely and then cut to the limit, while the details label is
    // measured within it so that it wraps.
    labelSize.width = std::min(labelSize.width, maxWidth);
    Size detailsSize = hasDetails ? m_detailsLabel->sizeThatFits({ maxWidth, 0 }) : Size {};
    m_label->setHidden(!hasLabel);
    m_detailsLabel->setHidden(!hasDetails);

    double contentWidth = std::max({ indicatorSize.width, labelSize.width, detailsSize.width });
    double contentHeight = 0;
    int elements = 0;
    // -1 marks an absent element, as 0 is a possible height. Padding is added before the second
    // and later elements only: heights 37 and 20 give 37 + 20 + 4 = 61, and a margin of 20 makes
    // the panel 101 high.
    for (double h : { shown ? indicatorSize.height : -1, hasLabel ? labelSize.height : -1, hasDetails ? detailsSize.height : -1 }) {
        if (h < 0)
            continue;
        contentHeight += h + (elements++ ? Padding : 0);
    }
    Size panel { contentWidth + 2 * m_margin, contentHeight + 2 * m_margin };
    m_panel->setFrame({ (b.width() - panel.width) / 2 + m_xOffset, (b.height() - panel.height) / 2 + m_yOffset, panel.width, panel.height });

    double y = m_margin;
    // Each call moves y on, so the calls must keep the order indicator, label, details.
    auto place = [&](View* view, Size size) {
        view->setFrame({ (panel.width - size.width) / 2, y, size.width, size.height });
        y += size.height + Padding;
    };
    if (shown)
        place(shown, indicatorSize);
    if (hasLabel)
        place(m_label.get(), labelSize);
    if (hasDetails)
        place(m_detailsLabel.get(), detailsSize);
}

void ProgressHud::show(bool animated)
{
    RunLoop::main().cancelPreviousPerformRequests(this, DelayedHide);
    // A hide still fading out now holds an old serial, so its end leaves the HUD up.
    ++m_serial;
    m_showing = true;
    setHidden(false);
    // finishHiding stopped the spinner, so a HUD shown again has to restart it.
    if (m_mode == ProgressHudMode::Indeterminate)
        m_spinner->startAnimating();
    if (!animated) {
        // Keeps the change immediate even inside a caller's animation block. Resetting the
        // transform undoes the 1.5 scale that a zooming hide leaves behind.
        performWithoutAnimation([this] {
            setAlpha(1);
            m_panel->setTransform(AffineTransform::identity());
        });
        return;
    }
    setAlpha(0);
    if (m_animationType == ProgressHudAnimation::Zoom)
        m_panel->setTransform(AffineTransform::makeScale(0.5, 0.5));
    View::animate(AnimationDuration, [this] {
        setAlpha(1);
        m_panel->setTransform(AffineTransform::identity());
    });
}

void ProgressHud::hide(bool animated)
{
    RunLoop::main().cancelPreviousPerformRequests(this, DelayedHide);
    // A second hide during the fade returns before touching the serial, so the first one still
    // finishes.
    if (!m_showing)
        return;
    m_showing = false;
    unsigned long serial = ++m_serial;
    if (!animated) {
        finishHiding(serial);
        return;
    }
    // The completion holds the HUD weakly, so a fade does not keep it alive. Its flag is ignored:
    // the serial alone decides whether the hide still counts.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        AnimationDuration, [this] {
            setAlpha(0);
            if (m_animationType == ProgressHudAnimation::Zoom)
                m_panel->setTransform(AffineTransform::makeScale(1.5, 1.5)); },
        [weak, serial](bool) {
            if (auto self = std::static_pointer_cast<ProgressHud>(weak.lock()))
                self->finishHiding(serial);
        });
}

void ProgressHud::hide(bool animated, double afterDelay)
{
    // Replaces a delayed hide already waiting, so the last delay asked for is the one that holds.
    RunLoop::main().cancelPreviousPerformRequests(this, DelayedHide);
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().performAfterDelay(this, DelayedHide, afterDelay, [weak, animated] {
        if (auto self = std::static_pointer_cast<ProgressHud>(weak.lock()))
            self->hide(animated);
    });
}

void ProgressHud::finishHiding(unsigned long serial)
{
    // If a hide took serial 5 and a show then made it 6, the late call with 5 stops here.
    if (serial != m_serial)
        return;
    // Leaving the superview may drop the last other reference, and the delegate call below still
    // needs the object.
    auto keep = sharedView();
    performWithoutAnimation([this] { setAlpha(0); });
    setHidden(true);
    m_spinner->stopAnimating();
    if (m_removeFromSuperViewOnHide)
        removeFromSuperview();
    if (auto d = delegate())
        d->hudWasHidden(*this);
}

std::vector<std::string> ProgressHud::dumpAttributes() const
{
    auto out = View::dumpAttributes();
    if (m_mode == ProgressHudMode::Determinate)
        out.push_back("progress=" + formatPoints(m_progress));
    return out;
}

}
