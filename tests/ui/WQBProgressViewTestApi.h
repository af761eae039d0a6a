#pragma once

#include "ui/WQBProgressView.h"

// What the tests read of the page progress bar: whether it slides.
class WQBProgressViewTestApi {
public:
    explicit WQBProgressViewTestApi(const WQBProgressView& view)
        : m_view(view)
    {
    }

    bool isSliding() const { return m_view.isSliding(); }

private:
    const WQBProgressView& m_view;
};
