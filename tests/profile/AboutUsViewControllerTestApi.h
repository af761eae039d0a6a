#pragma once

#include "profile/AboutUsView.h"
#include "profile/AboutUsViewController.h"

// What the tests reach of the about page: its view.
class AboutUsViewControllerTestApi {
public:
    explicit AboutUsViewControllerTestApi(AboutUsViewController& screen)
        : m_screen(screen)
    {
    }

    AboutUsView& aboutUsView() const { return m_screen.aboutUsView(); }

private:
    AboutUsViewController& m_screen;
};
