#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Image;
class ImageView;
}

// The thin progress bar along the top of the progress web view: a track and a filled part that
// grows from the left. The bar is always 3 points high. The progress is not stored: it is the
// filled width over the bar's width, always within 0 and 1 (values outside are clamped).
//
// setProgress animates the filled part over 0.25 s and shows the bar again (unless its filled part
// was empty); a bar that reaches 1 fades out over 0.5 s. slideToProgress is a slow slide that a
// running slide ignores; any later setProgress cuts it short. Main thread.
class WQBProgressView : public kit::View {
public:
    static constexpr double Height = 3;
    static constexpr double ProgressDuration = 0.25;
    static constexpr double FadeDuration = 0.5;

    explicit WQBProgressView(const kit::Rect& frame);

    void setFrame(const kit::Rect&) override;
    void layoutSubviews() override;

    const std::shared_ptr<const kit::Image>& progressImage() const { return m_progressImage; }
    void setProgressImage(std::shared_ptr<const kit::Image>);
    double progress() const;
    void setProgress(double progress);
    void setProgress(double progress, bool animated);
    void slideToProgress(double progress, double duration);

    const std::shared_ptr<kit::ImageView>& backgroundView() const { return m_backgroundView; }
    const std::shared_ptr<kit::ImageView>& progressView() const { return m_progressView; }

private:
    friend class WQBProgressViewTestApi;

    bool isSliding() const { return m_slide; }

    kit::Rect filledFrame(double progress) const;

    std::shared_ptr<kit::ImageView> m_backgroundView;
    std::shared_ptr<kit::ImageView> m_progressView;
    std::shared_ptr<const kit::Image> m_progressImage;
    bool m_slide = false;
};
