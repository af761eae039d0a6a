/*
 * Draws progress as the width of one image view over another. Each setter turns its value into a
 * frame through filledFrame, and progress() reads the value back from that frame. Animation
 * completions hold the bar weakly, and m_slide keeps a second slide from starting until the first
 * one's completion has run.
 */
#include "ui/WQBProgressView.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Layer.h"

#include <algorithm>
#include <cmath>

namespace {

double clamped(double progress)
{
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

}

WQBProgressView::WQBProgressView(const kit::Rect& frame)
    : kit::View(kit::Rect { frame.origin, { frame.size.width, Height } })
{
    setClipsToBounds(false);
    m_backgroundView = std::make_shared<kit::ImageView>(bounds());
    m_progressView = std::make_shared<kit::ImageView>(kit::Rect { 0, 0, 0, Height });
    addSubview(m_backgroundView);
    addSubview(m_progressView);
}

void WQBProgressView::setFrame(const kit::Rect& frame)
{
    kit::View::setFrame(kit::Rect { frame.origin, { frame.size.width, Height } });
}

void WQBProgressView::layoutSubviews()
{
    kit::View::layoutSubviews();
    m_backgroundView->setFrame(bounds());
    m_progressView->setFrame({ 0, 0, m_progressView->frame().size.width, bounds().size.height });
}

void WQBProgressView::setProgressImage(std::shared_ptr<const kit::Image> image)
{
    m_progressImage = std::move(image);
    m_progressView->setImage(m_progressImage);
}

double WQBProgressView::progress() const
{
    double width = bounds().size.width;
    // A bar without width, as before its first layout, reports 0 instead of dividing by zero.
    return width > 0 ? clamped(m_progressView->frame().size.width / width) : 0.0;
}

kit::Rect WQBProgressView::filledFrame(double progress) const
{
    // On a 200 point bar 0.25 fills 50 points, and 1.7 is clamped and fills 200.
    return { 0, 0, bounds().size.width * clamped(progress), bounds().size.height };
}

void WQBProgressView::setProgress(double value)
{
    // A bar that faded out and was then emptied stays invisible through the first call, which
    // finds width 0; the next call shows it.
    if (m_progressView->frame().size.width != 0)
        setAlpha(1);
    m_progressView->layer().removeAllAnimations();
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        ProgressDuration, [this, value] { m_progressView->setFrame(filledFrame(value)); },
        [weakSelf](bool) {
            auto self = std::static_pointer_cast<WQBProgressView>(weakSelf.lock());
            // The value is read when the animation ends, so a bar that was set to 1 and has since
            // been set to 0.05 does not fade.
            if (self && self->progress() == 1.0)
                kit::View::animate(FadeDuration, [self] { self->setAlpha(0); });
        });
}

void WQBProgressView::setProgress(double value, bool animated)
{
    if (animated)
        return setProgress(value);
    // No completion is attached here, so a bar set to 1 this way does not fade out.
    kit::View::performWithoutAnimation([&] { m_progressView->setFrame(filledFrame(value)); });
}

void WQBProgressView::slideToProgress(double value, double duration)
{
    if (m_slide)
        return;
    m_slide = true;
    m_progressView->layer().removeAllAnimations();
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        duration, [this, value] { m_progressView->setFrame(filledFrame(value)); },
        [weakSelf](bool) {
            // The completion's flag is ignored: a slide that was cut short frees the bar for the
            // next one just as a finished slide does.
            if (auto self = std::static_pointer_cast<WQBProgressView>(weakSelf.lock()))
                self->m_slide = false;
        });
}
