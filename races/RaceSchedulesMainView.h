#pragma once

#include "kit/ui/View.h"
#include "ui/RoundDotToolbar.h"

#include <memory>
#include <vector>

namespace kit {
class Button;
}

// The view of the schedule tab: the day bar on a strip of its own colour at the top, and under it
// the content view that holds the day list. The bar has one button per day from today, as many as
// 56 points of screen width give (rounded up): "race_today", then the day of the month of each
// following day. Main thread.
class RaceSchedulesMainView : public kit::View {
public:
    static constexpr double DayWidth = 56;
    static constexpr double ToolbarHeight = 38;
    static constexpr double SecondsPerDay = 86400;

    RaceSchedulesMainView();

    // The number of day buttons on a screen `width` points wide.
    static long numberOfDays(double width);
    // New day buttons for now: button i stands for now + i days.
    std::vector<std::shared_ptr<kit::Button>> createToolBarButtons() const;
    // Renames the buttons for the current day (after midnight the old second day is today).
    void updateToolBarButtons();

    kit::View& toolbarContentView() const { return *m_toolbarContentView; }
    const std::shared_ptr<RoundDotToolbar>& toolbar() const { return m_toolbar; }
    const std::shared_ptr<kit::View>& bottomContentView() const { return m_bottomContentView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::View> m_toolbarContentView;
    std::shared_ptr<RoundDotToolbar> m_toolbar;
    std::shared_ptr<kit::View> m_bottomContentView;
};
