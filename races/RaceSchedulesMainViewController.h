#pragma once

#include "races/RaceSchedulesMainView.h"
#include "races/SpecificDateViewController.h"
#include "ui/BaseHudViewController.h"
#include "ui/DateChooseView.h"
#include "ui/IndicatorToolbar.h"
#include "ui/NavigationBarButton.h"

#include <memory>

namespace kit {
class SwipeGestureRecognizer;
}

// The schedule tab: a bar of days from today, a calendar button (right in the bar) that opens the
// date chooser (three months back to one week ahead), and under the bar the day list with the
// chosen day's matches. Horizontal swipes move one day while a day of the bar is chosen; a date
// chosen in the calendar outside the bar clears the bar's selection and stays until a day is
// tapped. Each return to the tab renames the days for the current date (after midnight the old
// second day is today) and moves the chosen day's date with them, without a reload. Main thread.
class RaceSchedulesMainViewController : public BaseHudViewController, public IndicatorToolbarDelegate, public PresentChooseViewDelegate {
public:
    RaceSchedulesMainViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    RaceSchedulesMainView& mainView();
    const std::shared_ptr<SpecificDateViewController>& specificDateViewController() const { return m_specificDateViewController; }
    const std::shared_ptr<DateChooseView>& dateChooseView() const { return m_dateChooseView; }

    // The index of the bar's day for the moment `date`, counted from `now` in whole days up; may lie
    // outside the bar.
    static long dayIndex(kit::Date date, kit::Date now);

    void indicatorToobarSelectedButtonDidChanged(IndicatorToolbar&) override;
    void hadleSwipe(kit::SwipeGestureRecognizer*) override;
    void chooseDateAction(kit::Control*);
    void presentChooseViewDidChose(PresentChooseView&) override;

private:
    friend class RaceSchedulesMainViewControllerTestApi;

    const std::shared_ptr<NavigationBarButton>& calendarButton() const { return m_calendarButton; }

    std::shared_ptr<SpecificDateViewController> m_specificDateViewController;
    std::shared_ptr<DateChooseView> m_dateChooseView;
    std::shared_ptr<NavigationBarButton> m_calendarButton;
};
