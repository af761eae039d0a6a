#pragma once

#include "races/RaceBroadcastMainViewController.h"

#include <memory>

// What the tests reach of the live scores tab: its two bar buttons, and the maker of the filter
// screen (an empty maker puts the app's back).
class RaceBroadcastMainViewControllerTestApi {
public:
    explicit RaceBroadcastMainViewControllerTestApi(RaceBroadcastMainViewController& screen)
        : m_screen(screen)
    {
    }

    static void setFilterScreenFactory(RaceBroadcastMainViewController::FilterScreenFactory factory)
    {
        RaceBroadcastMainViewController::setFilterScreenFactory(std::move(factory));
    }
    const std::shared_ptr<NavigationBarButton>& filterButton() const { return m_screen.filterButton(); }
    const std::shared_ptr<NavigationBarButton>& settingsButton() const { return m_screen.settingsButton(); }

private:
    RaceBroadcastMainViewController& m_screen;
};
