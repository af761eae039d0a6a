#pragma once

#include "races/RaceFilterMainViewController.h"

#include <memory>

// What the tests reach of the filter screen: its "done" button in the navigation bar.
class RaceFilterMainViewControllerTestApi {
public:
    explicit RaceFilterMainViewControllerTestApi(RaceFilterMainViewController& screen)
        : m_screen(screen)
    {
    }

    const std::shared_ptr<NavigationBarButton>& doneButton() const { return m_screen.doneButton(); }

private:
    RaceFilterMainViewController& m_screen;
};
