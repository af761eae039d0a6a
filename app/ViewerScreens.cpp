/*
 * Prepares the sample answers and screen openers for the viewer and gathers the entries of the
 * galleries. Each gallery registers its own screens, so a new one needs a line in addTo.
 */
#include "app/ViewerScreens.h"

#include "app/BrowserGallery.h"
#include "app/CommentsGallery.h"
#include "app/CommunityGallery.h"
#include "app/DetailGallery.h"
#include "app/ProfileGallery.h"
#include "app/RacesGallery.h"
#include "app/SampleService.h"
#include "app/ScreenOpeners.h"
#include "app/ShellGallery.h"
#include "app/SignInGallery.h"
#include "app/TipsGallery.h"
#include "app/WidgetGallery.h"

// addTo does not call this, so a caller that wants the sample answers in place has to call both.
void ViewerScreens::install()
{
    SampleService::install();
    ScreenOpeners::install();
}

void ViewerScreens::addTo(kit::ScreenViewer& viewer)
{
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
