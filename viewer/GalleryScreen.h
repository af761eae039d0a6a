#pragma once

#include "ui/BaseHudViewController.h"

#include <functional>
#include <string>

// A plain screen of the viewer's widget gallery: `build` fills its view when it loads, `show`
// runs once when it first appears (a popup presents itself then, over the screen). Development
// only: the app's own screens never open it.
class GalleryScreen : public BaseHudViewController {
public:
    using Step = std::function<void(GalleryScreen&)>;

    GalleryScreen(std::string title, Step build, Step show = {});

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::string m_galleryTitle;
    Step m_build;
    Step m_show;
};
