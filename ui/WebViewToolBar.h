#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Button;
}

// The in-app browser's bar under the page: back, forward, and reload or stop (one of the two shows
// at a time, at the same place). Image-only buttons, a light background and a hairline along the top.
class WebViewToolBar : public kit::View {
public:
    static constexpr double Height = 44;

    explicit WebViewToolBar(const kit::Rect& frame = {});

    void layoutSubviews() override;

    const std::shared_ptr<kit::Button>& backwardButton() const { return m_backwardButton; }
    const std::shared_ptr<kit::Button>& forwardButton() const { return m_forwardButton; }
    const std::shared_ptr<kit::Button>& refreshButton() const { return m_refreshButton; }
    const std::shared_ptr<kit::Button>& stopButton() const { return m_stopButton; }

private:
    std::shared_ptr<kit::Button> m_backwardButton;
    std::shared_ptr<kit::Button> m_forwardButton;
    std::shared_ptr<kit::Button> m_refreshButton;
    std::shared_ptr<kit::Button> m_stopButton;
    std::shared_ptr<kit::View> m_topLine;
};
