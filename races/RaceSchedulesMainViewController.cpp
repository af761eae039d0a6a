/*
 * Keeps the bar's selected index, the list's date and the calendar's choice in step. Swipes and
 * calendar dates that fall inside the bar only move the index, and leave the loading to
 * indicatorToobarSelectedButtonDidChanged, which turns the index into a date and refreshes the
 * list. A calendar date outside the bar has no index, so presentChooseViewDidChose clears the
 * selection and refreshes the list itself. In both cases the list's date has to be set before
 * beginRefresh, since the request is built from it.
 */
#include "races/RaceSchedulesMainViewController.h"

#include "kit/services/AnalyticsReporter.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/SwipeGestureRecognizer.h"

#include <cmath>
#include <string>

namespace {

// Layout.
constexpr kit::Rect CalendarButtonFrame { 0, 0, 22, 20 };
// The list's view reaches one point up under the bar's strip.
constexpr double ListOverlap = 1;
// Analytics.
constexpr const char* DateEvent = "race_schedules_date";
constexpr const char* CalendarEvent = "race_schedules_calender";
// Means "distance from today"; the quantity sent with it is the index of the day in the bar.
constexpr const char* DateEventType = "距离今日";

}

RaceSchedulesMainViewController::RaceSchedulesMainViewController() = default;

void RaceSchedulesMainViewController::loadView()
{
    setView(std::make_shared<RaceSchedulesMainView>());
}

// The cast is unchecked, so loadView must go on creating a RaceSchedulesMainView as the root view.
RaceSchedulesMainView& RaceSchedulesMainViewController::mainView()
{
    return static_cast<RaceSchedulesMainView&>(*view());
}

// Rounds up, which suits dates at the start of a day. With now at 15:00, the start of today is
// -0.625 days away and gives 0, the start of tomorrow is 0.375 away and gives 1, and the start of
// yesterday is -1.625 away and gives -1.
long RaceSchedulesMainViewController::dayIndex(kit::Date date, kit::Date now)
{
    // The two moments are subtracted in double precision: seconds since 1970 in single precision
    // are 128 s apart, enough to put a date just after midnight on the wrong day.
    const double seconds = date.seconds - now.seconds;
    return static_cast<long>(std::ceil(static_cast<float>(seconds / RaceSchedulesMainView::SecondsPerDay)));
}

void RaceSchedulesMainViewController::viewDidLoad()
{
    BaseHudViewController::viewDidLoad();
    auto self = sharedAs<RaceSchedulesMainViewController>();
    view()->setBackgroundColor(kit::Color::clearColor());
    // One recognizer for each direction, because hadleSwipe reads the way to move from the
    // recognizer's own direction.
    for (unsigned direction : { kit::SwipeDirectionRight, kit::SwipeDirectionLeft }) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(self, KIT_ACTION(&RaceSchedulesMainViewController::hadleSwipe));
        view()->addGestureRecognizer(swipe);
    }

    m_calendarButton = std::make_shared<NavigationBarButton>(CalendarButtonFrame);
    m_calendarButton->setPostion(1);
    m_calendarButton->setImage(kit::Image::imageNamed("Calendar_normal"), kit::ControlStateNormal);
    m_calendarButton->setImage(kit::Image::imageNamed("Calendar_click"), kit::ControlStateHighlighted);
    m_calendarButton->setImage(kit::Image::imageNamed("Calendar_click"), kit::ControlStateSelected);
    m_calendarButton->addTarget(self, KIT_ACTION(&RaceSchedulesMainViewController::chooseDateAction), kit::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(m_calendarButton));

    m_specificDateViewController = std::make_shared<SpecificDateViewController>();
    addChildViewController(m_specificDateViewController);
    mainView().bottomContentView()->addSubview(m_specificDateViewController->view());

    auto& toolbar = *mainView().toolbar();
    // The delegate is set before the first selection so that the callback for index 0 can reach
    // this object and start the first load. That callback uses m_specificDateViewController, which
    // therefore has to be created above.
    toolbar.setDelegate(std::static_pointer_cast<IndicatorToolbarDelegate>(self));
    toolbar.setSelectedIndex(0);
}

void RaceSchedulesMainViewController::viewWillAppear(bool animated)
{
    BaseHudViewController::viewWillAppear(animated);
    auto& main = mainView();
    main.updateToolBarButtons();
    auto index = main.toolbar()->selectedIndex();
    // Titles and date move together: index 2 chosen on the 10th meant the 12th, and on a return on
    // the 11th it means the 13th. With no day selected, the date from the calendar is left as it
    // is.
    if (index != IndicatorToolbar::NotFound)
        m_specificDateViewController->setDate(kit::Date::now().addingSeconds(static_cast<double>(index) * RaceSchedulesMainView::SecondsPerDay));
}

void RaceSchedulesMainViewController::viewDidLayoutSubviews()
{
    BaseHudViewController::viewDidLayoutSubviews();
    auto bounds = mainView().bottomContentView()->bounds();
    // The height grows by the point the origin moves up, so the bottom edges still meet: a
    // container 500 high gives y -1 and height 501.
    m_specificDateViewController->view()->setFrame({ 0, -ListOverlap, bounds.width(), bounds.height() + ListOverlap });
}

void RaceSchedulesMainViewController::indicatorToobarSelectedButtonDidChanged(IndicatorToolbar& toolbar)
{
    auto index = toolbar.selectedIndex();
    // With the selection cleared there is no day to derive, and the date chosen in the calendar
    // must not be overwritten.
    if (index == IndicatorToolbar::NotFound)
        return;
    kit::AnalyticsReporter::shared().event(DateEvent, { { "type", DateEventType }, { "quantity", std::to_string(index) } });
    m_specificDateViewController->setDate(kit::Date::now().addingSeconds(static_cast<double>(index) * RaceSchedulesMainView::SecondsPerDay));
    m_specificDateViewController->beginRefresh();
}

void RaceSchedulesMainViewController::hadleSwipe(kit::SwipeGestureRecognizer* swipe)
{
    auto& toolbar = *mainView().toolbar();
    auto index = toolbar.selectedIndex();
    if (!swipe || index == IndicatorToolbar::NotFound)
        return;
    // A right swipe goes to the day before, a left swipe to the day after, and the ends don't
    // wrap: with 7 buttons, a left swipe at index 6 fails 7 < 7 and does nothing.
    if (swipe->direction() == kit::SwipeDirectionRight && index > 0)
        toolbar.setSelectedIndex(index - 1);
    else if (swipe->direction() == kit::SwipeDirectionLeft && index + 1 < toolbar.buttons().size())
        toolbar.setSelectedIndex(index + 1);
}

void RaceSchedulesMainViewController::chooseDateAction(kit::Control*)
{
    // The calendar button works as a toggle: a second tap closes the open chooser, and only an
    // opening is reported to analytics.
    if (m_dateChooseView && m_dateChooseView->isPresented()) {
        m_dateChooseView->dismissAnimated(true);
        return;
    }
    kit::AnalyticsReporter::shared().event(CalendarEvent);
    m_dateChooseView = std::make_shared<DateChooseView>();
    m_dateChooseView->setIsTapToDismiss(true);
    m_dateChooseView->setDelegate(std::static_pointer_cast<PresentChooseViewDelegate>(sharedAs<RaceSchedulesMainViewController>()));
    // A new chooser is made for each opening, so it has to be given the list's present date to
    // start from.
    m_dateChooseView->setChoosedDate(m_specificDateViewController->date());
    m_dateChooseView->presentAnimated(true);
}

void RaceSchedulesMainViewController::presentChooseViewDidChose(PresentChooseView& chooser)
{
    auto* dates = dynamic_cast<DateChooseView*>(&chooser);
    if (!dates || !dates->choosedDate())
        return;
    const kit::Date chosen = *dates->choosedDate();
    // The very moment the list already has needs no reload. The comparison is by exact seconds, so
    // another moment of the same day goes on below.
    if (chosen.seconds == m_specificDateViewController->date().seconds)
        return;
    m_specificDateViewController->setDate(chosen);
    auto& toolbar = *mainView().toolbar();
    const long index = dayIndex(chosen, kit::Date::now());
    // With 7 buttons, an index of 3 selects a day and leaves the refresh to the bar's callback,
    // while 7 or -2 falls through to the code below.
    if (index >= 0 && static_cast<size_t>(index) < toolbar.buttons().size()) {
        toolbar.setSelectedIndex(static_cast<uint64_t>(index));
        return;
    }
    toolbar.setSelectedButton(nullptr);
    toolbar.setNeedsLayout();
    // Called here because the bar's callback returns early when no button is selected, so clearing
    // the selection loads nothing.
    m_specificDateViewController->beginRefresh();
}
