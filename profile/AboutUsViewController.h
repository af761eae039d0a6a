#pragma once

#include "ui/BaseHudViewController.h"

class AboutUsView;

// The about page: an AboutUsView with the app's icon, name and version and the two notice lines.
// Its opener sets the title ("setting_aboutus"). Needs no session. Main thread.
class AboutUsViewController : public BaseHudViewController {
public:
    void loadView() override;

private:
    friend class AboutUsViewControllerTestApi;

    AboutUsView& aboutUsView();
};
