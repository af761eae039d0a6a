#pragma once

#include "ui/CircleProgressView.h"

// What the tests read of the ring spinner: whether it spins.
class CircleProgressViewTestApi {
public:
    explicit CircleProgressViewTestApi(const CircleProgressView& view)
        : m_view(view)
    {
    }

    bool isAnimating() const { return m_view.isAnimating(); }

private:
    const CircleProgressView& m_view;
};
