#pragma once

#include "races/RaceSchedulesMainViewController.h"

#include <memory>

// What the tests reach of the schedules tab: its calendar button in the navigation bar.
class RaceSchedulesMainViewControllerTestApi {
public:
    explicit RaceSchedulesMainViewControllerTestApi(RaceSchedulesMainViewController& screen)
        : m_screen(screen)
    {
    }

    const std::shared_ptr<NavigationBarButton>& calendarButton() const { return m_screen.calendarButton(); }

private:
    RaceSchedulesMainViewController& m_screen;
};
