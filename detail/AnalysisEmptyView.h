#pragma once

#include "kit/ui/Button.h"
#include "ui/DataEmptyView.h"

#include <memory>

// The placeholder of a match analysis the user has not opened: no picture and no text, only the
// button that buys it, shown while somebody is logged in (decided at every layout). Main thread.
class AnalysisEmptyView : public DataEmptyView {
public:
    static constexpr double ButtonWidth = 130;
    static constexpr double ButtonHeight = 35;

    explicit AnalysisEmptyView(const kit::Rect& frame = {});

    kit::Button& buyRaceButton() const { return *m_buyRaceButton; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Button> m_buyRaceButton = std::make_shared<kit::Button>(kit::ButtonType::Custom);
};
