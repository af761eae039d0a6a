/*
 * Prints a status line and ends with 0 when there are no arguments; otherwise it installs the
 * openers, registers two galleries and lets the viewer handle the command line, its result
 * becoming the exit code.
 */
#include "app/BrowserGallery.h"
#include "app/ScreenOpeners.h"
#include "app/WidgetGallery.h"
#include "kit/base/Localization.h"
#include "kit/render/ScreenViewer.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc <= 1) {
        std::printf("kaxolin %s: the platform base is built; the app's screens come next (--help shows how to look at a screen).\n", KAXOLIN_VERSION);
        return 0;
    }
    ScreenOpeners::install();
    // The app's root screens are offered here as they are built.
    kit::ScreenViewer viewer;
    WidgetGallery::addTo(viewer);
    BrowserGallery::addTo(viewer);
    return viewer.run(argc, argv, std::cout, std::cerr);
}
