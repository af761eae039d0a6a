/*
 * Gives the about page a view of the main screen's size.
 */
#include "profile/AboutUsViewController.h"

#include "kit/ui/Screen.h"
#include "profile/AboutUsView.h"

void AboutUsViewController::loadView()
{
    setView(std::make_shared<AboutUsView>(kit::Screen::mainScreen().bounds()));
}

AboutUsView& AboutUsViewController::aboutUsView()
{
    // The cast relies on loadView() having set an AboutUsView.
    return static_cast<AboutUsView&>(*view());
}
