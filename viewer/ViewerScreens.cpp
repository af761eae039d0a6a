/*
 * Puts the sample service and then the screen openers in place, and passes one viewer through the
 * galleries in a fixed order.
 */
#include "viewer/ViewerScreens.h"

#include "app/ScreenOpeners.h"
#include "viewer/BrowserGallery.h"
#include "viewer/CommentsGallery.h"
#include "viewer/CommunityGallery.h"
#include "viewer/DetailGallery.h"
#include "viewer/ProfileGallery.h"
#include "viewer/RacesGallery.h"
#include "viewer/SampleService.h"
#include "viewer/ShellGallery.h"
#include "viewer/SignInGallery.h"
#include "viewer/TipsGallery.h"
#include "viewer/WidgetGallery.h"

void ViewerScreens::install()
{
    SampleService::install();
    ScreenOpeners::install();
}

void ViewerScreens::addTo(kit::ScreenViewer& viewer)
{
    // Each gallery adds its screens to this same viewer, so a new gallery also needs its own call
    // here.
    RacesGallery::addTo(viewer);
    DetailGallery::addTo(viewer);
    TipsGallery::addTo(viewer);
    CommunityGallery::addTo(viewer);
    ProfileGallery::addTo(viewer);
    ShellGallery::addTo(viewer);
    SignInGallery::addTo(viewer);
    WidgetGallery::addTo(viewer);
    BrowserGallery::addTo(viewer);
    CommentsGallery::addTo(viewer);
}
