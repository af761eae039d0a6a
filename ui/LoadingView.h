#pragma once

#include "kit/ui/View.h"
#include "ui/CircleProgressView.h"

#include <memory>

// The first-load overlay of a screen without data: a transparent view with a 50 x 50 ring at its
// middle, hidden until startAnimation.
class LoadingView : public kit::View {
public:
    explicit LoadingView(const kit::Rect& frame = {});

    CircleProgressView& circleProgressView() const { return *m_circleProgressView; }
    // Shows the ring and spins it.
    void startAnimation();
    // Hides the ring and stops it.
    void stopAnimation();

    void layoutSubviews() override;

private:
    std::shared_ptr<CircleProgressView> m_circleProgressView = std::make_shared<CircleProgressView>(kit::Rect { 0, 0, 50, 50 });
};
