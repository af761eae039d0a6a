#pragma once

#include "kit/ui/Button.h"

#include <cstdint>

// The app's navigation bar button: yellow 14-point title (dimmed while disabled), shifted outward
// by the side of the bar it sits on, with a touch area of at least 30 x 30 points.
class NavigationBarButton : public kit::Button {
public:
    static constexpr double MinimumTouchSide = 30;

    explicit NavigationBarButton(const kit::Rect& frame = {});

    // 0: left side of the bar (title left-aligned, moved 3 points left), 1: right side (right-
    // aligned, moved 3 points right); any other value is only stored.
    int32_t postion() const { return m_postion; }
    void setPostion(int32_t);

    // The title label takes the bounds inset by the title insets, the image view the bounds inset
    // by the image insets.
    void layoutSubviews() override;
    bool pointInside(kit::Point, const kit::Event*) const override;

private:
    void initializator();

    int32_t m_postion = 0;
};
