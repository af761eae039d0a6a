#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {
class Button;
}

// A deep-green bar of equal-width buttons under a thin top line, with no selection of its own:
// its users attach the buttons' actions (the app's five-button bottom bar). Main thread.
class Toobar : public kit::View {
public:
    explicit Toobar(const kit::Rect& frame = {});

    kit::View& lineView() const { return *m_lineView; }
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return m_buttons; }
    // Takes the old buttons off the bar and adds the new ones in order, above the line.
    virtual void setButtons(std::vector<std::shared_ptr<kit::Button>>);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_lineView = std::make_shared<kit::View>();
    std::vector<std::shared_ptr<kit::Button>> m_buttons;
};
